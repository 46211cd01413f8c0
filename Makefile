# The two commands of the README: `make run` and `make test`.
.PHONY: run test setup build clean

JOBS ?= $(shell nproc)

setup:
	bash tools/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/src/app/wumblers

test: build
	ctest --preset default -j $(JOBS)

clean:
	rm -rf build build-debug build-asan
