# The two commands of the README: `make run` and `make test`.
#   make run ARGS="--scene Menu"   passes options to the app
#   make test JOBS=4               limits the parallel jobs
#   make test-asan                 every test again, built with the address and
#                                  undefined-behaviour sanitizers (build-asan/)
.PHONY: run test test-asan setup build clean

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

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

clean:
	rm -rf build build-debug build-asan
