# The two commands of the README: `make run` and `make test`.
#   make run ARGS="--scene Menu"   passes options to the app
#   make test JOBS=4               limits the parallel jobs
.PHONY: run test setup build clean

JOBS ?= $(shell nproc)
ARGS ?=

setup:
	bash tools/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/src/app/wumblers $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

clean:
	rm -rf build build-debug build-asan
