# The two commands of the README: `make run` and `make test`.
#   make run ARGS="--scene Menu"   passes options to the app
#   make test JOBS=4               limits the parallel jobs
#   make test-web                  the web page in headless Chromium (builds the page in
#                                  WebAssembly: build-web/); `make test` leaves it out
#   make run FUZZ=1                builds the fuzz targets too (`make test` always does)
#   make test-asan                 every test again, built with the address and
#                                  undefined-behaviour sanitizers (build-asan/)
#   make web                       the app as a web page: build-web/site/ (WebAssembly)
#   make serve-web                 serves that folder on http://localhost:8000/
#                                  (HOST=0.0.0.0: to the tablets on the same network; PORT=N)
#   make classroom                 the classroom server on port 8080 (PORT=, DATA= folder or
#                                  DATABASE=postgresql://...; see the README)
#   make test-tsan                 the tests that start threads, built with the thread
#                                  sanitizer (build-tsan/)
.PHONY: classroom run test test-web test-asan test-tsan setup build build-app clean web serve-web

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

PORT ?= 8080
DATA ?= $(HOME)/.local/share/wumblers-classroom
DATABASE ?=
classroom: build-app
	./build/classroom/wumblers-classroom serve --port $(PORT) $(if $(DATABASE),--database "$(DATABASE)",--data "$(DATA)")

# Every test but the browser's (label `browser`: `make test-web`, which CI runs too).
test: build
	ctest --preset default -j $(JOBS) --label-exclude browser

test-web: build
	ctest --preset default --label-regex browser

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
