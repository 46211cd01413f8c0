# The two commands of the README: `make run` and `make test`.
#   make run ARGS="--scene Menu"   passes options to the app
#   make test JOBS=4               limits the parallel jobs
#   make run FUZZ=1                builds the fuzz targets too (`make test` always does)
#   make test-asan                 every test again, built with the address and
#                                  undefined-behaviour sanitizers (build-asan/)
#   make web                       the app as a web page: build-web/site/ (WebAssembly)
#   make serve-web                 serves that folder on http://localhost:8000/
#                                  (HOST=0.0.0.0: to the tablets on the same network; PORT=N)
#   make test-tsan                 the tests that start threads, built with the thread
#                                  sanitizer (build-tsan/)
.PHONY: run test test-asan test-tsan setup build build-app clean web serve-web

JOBS ?= $(shell nproc)
ARGS ?=
FUZZ ?=
HOST ?= 127.0.0.1
PORT ?= 8000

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

# The web libraries are built once into a cache folder (tools/setup_web.sh prints its prefix).
web: setup
	prefix="$$(bash tools/setup_web.sh --libs)" && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DWUMBLERS_WEB_PREFIX="$$prefix"
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

serve-web: web
	node tests/web/serve.js build-web/site $(PORT) $(HOST)

test-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan  # one at a time: its tests time real requests and threads

clean:
	rm -rf build build-debug build-asan build-tsan build-web
