# Thin driver over CMake and CTest. Two cores: builds run with -j2.
JOBS ?= 2
BUILD ?= build
FUZZ_SECONDS ?= 60
WERROR := $(if $(CI),-DQUADRELO_WERROR=ON,)
# The program alone, without tests or benchmarks: what run and install build,
# so neither needs GoogleTest or Google Benchmark.
RUN_BUILD ?= build-run
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build program run install test unit-test sanitize-test bench fuzz clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

program:
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRELO_TESTS=OFF -DQUADRELO_BENCH=OFF \
		-DCMAKE_INSTALL_PREFIX=$(PREFIX) $(WERROR)
	cmake --build $(RUN_BUILD) -j$(JOBS) --target quadrelo

run: program
	./$(RUN_BUILD)/quadrelo

# Honours PREFIX (default /usr/local) and DESTDIR, as in
# `make install PREFIX=/usr DESTDIR=/tmp/stage`.
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(RUN_BUILD) --prefix "$(PREFIX)"

# Every test: unit, session and end-to-end tests, then the unit and session
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: unit-test sanitize-test

unit-test: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j$(JOBS)

sanitize-test:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUADRELO_SANITIZE=address,undefined -DQUADRELO_BENCH=OFF $(WERROR)
	cmake --build build-sanitize -j$(JOBS) --target quadrelo_tests
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j$(JOBS) -LE e2e

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUADRELO_TESTS=OFF
	cmake --build build-bench -j$(JOBS) --target quadrelo_bench quadrelo
	./build-bench/quadrelo_bench
	bash tests/e2e/idle_test.sh build-bench/quadrelo

fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRELO_FUZZ=ON -DQUADRELO_TESTS=OFF -DQUADRELO_BENCH=OFF
	cmake --build build-fuzz -j$(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-bench build-fuzz $(RUN_BUILD)
