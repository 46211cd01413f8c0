# The two commands of the README: `make run` and `make test`.
#   make run ARGS="--scene Menu"   passes options to the app
#   make test JOBS=4               limits the parallel jobs
#   make run FUZZ=1                builds the fuzz targets too (`make test` always does)
#   make test-asan                 every test again, built with the address and
#                                  undefined-behaviour sanitizers (build-asan/)
#   make test-tsan                 the tests that start threads, built with the thread
#                                  sanitizer (build-tsan/)
.PHONY: run test test-asan test-tsan setup build build-app clean

JOBS ?= $(shell nproc)
ARGS ?=
FUZZ ?=

setup:
	bash tools/setup.sh

# Everything, the fuzz targets (built by clang in build/fuzz/) included.
build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Everything but the fuzz targets, unless FUZZ is set.
build-app: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS) $(if $(FUZZ),,--target all)

run: build-app
	./build/src/app/wumblers $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan  # one at a time: its tests time real requests and threads

clean:
	rm -rf build build-debug build-asan build-tsan
