# The two commands of the README: `make run` and `make test`.
#   make run ARGS="--scene Menu"   passes options to the app
#   make test JOBS=4               limits the parallel jobs
#   make test-asan                 every test again, built with the address and
#                                  undefined-behaviour sanitizers (build-asan/)
#   make web                       the app as a web page: build-web/site/ (WebAssembly)
#   make serve-web                 serves that folder on http://localhost:8000/
.PHONY: run test test-asan setup build clean web serve-web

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

# The web libraries are built once into a cache folder (tools/setup_web.sh prints its prefix).
web: setup
	prefix="$$(bash tools/setup_web.sh --libs)" && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DWUMBLERS_WEB_PREFIX="$$prefix"
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

serve-web: web
	node tests/web/serve.js build-web/site 8000

clean:
	rm -rf build build-debug build-asan build-web
