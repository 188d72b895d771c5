# Aliases over CMakePresets.json, whose configure presets hold every build's
# options, and the steps CMake does not run. Each build folder is its
# preset's, but where a variable below moves it (BUILD, RUN_BUILD,
# WINDOWS_BUILD, WEB_BUILD). Two cores: builds run with -j2.
JOBS ?= 2
BUILD ?= build
FUZZ_SECONDS ?= 60
DIFFERENTIAL_CASES ?= 10000000
WERROR := $(if $(CI),-DQUADRELO_WERROR=ON,)
# The program alone, without tests or benchmarks: what run and install build,
# so neither needs GoogleTest or Google Benchmark.
RUN_BUILD ?= build-run
PREFIX ?= /usr/local
DESTDIR ?=

# CTest's results as JUnit, with every passed test's output whole, from which
# tools/test_skips.sh names what was skipped and why.
ctest_results = --test-output-size-passed 1000000 --output-junit $(abspath $(1))/ctest.xml

# $(call configure,PRESET,FOLDER[,OPTIONS]): FOLDER configured from PRESET.
configure = cmake --preset $(1) -B $(2) $(3)
# $(call ctest,PRESET,FOLDER[,OPTIONS]): the tests PRESET picks, run in FOLDER.
ctest = ctest --preset $(1) --test-dir $(2) $(3)

# The Debian packages a target needs (tools/packages.sh), looked for first and
# installed where missing; QUADRELO_NO_INSTALL=1 prints the apt-get line instead.
packages-%:
	@bash tools/packages.sh $*

.PHONY: all build program run install screenshots test unit-test sanitize-test test-release test-portable test-clang test-aarch64 windows test-windows web test-web web-tests differential bench bench-web fuzz clean

all: build

build:
	$(call configure,default,$(BUILD),$(WERROR))
	cmake --build $(BUILD) -j$(JOBS)

program:
	$(call configure,run,$(RUN_BUILD),-DCMAKE_INSTALL_PREFIX=$(PREFIX) $(WERROR))
	cmake --build $(RUN_BUILD) -j$(JOBS) --target quadrelo

run: program
	./$(RUN_BUILD)/quadrelo

# Honours PREFIX (default /usr/local) and DESTDIR, as in
# `make install PREFIX=/usr DESTDIR=/tmp/stage`.
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(RUN_BUILD) --prefix "$(PREFIX)"

# The README's pictures in docs/, drawn anew from the program's own output.
screenshots:
	$(call configure,default,$(BUILD),$(WERROR))
	cmake --build $(BUILD) -j$(JOBS) --target quadrelo_screenshots
	./$(BUILD)/quadrelo_screenshots docs
	@if command -v em++ >/dev/null && [ -x /usr/bin/chromium ]; then $(MAKE) --no-print-directory web && \
		($(NPM_CI)) && \
		QUADRELO_PAGE=$(WEB_BUILD)/quadrelo.html node tests/e2e/web/picture.mjs docs/browser.png docs/phone.png; \
	else echo "screenshots: no em++ or no Chromium: the page's picture left as it is"; fi

# Every test: unit, session and end-to-end tests, then the unit and session
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and once
# more on the portable element arithmetic.
test: packages-test unit-test sanitize-test test-portable

unit-test: build
	$(call ctest,default,$(BUILD),-j$(JOBS) $(call ctest_results,$(BUILD)))
	@bash tools/test_skips.sh $(BUILD)/ctest.xml

sanitize-test:
	$(call configure,sanitize,build-sanitize,$(WERROR))
	cmake --build build-sanitize -j$(JOBS) --target quadrelo_tests
	$(call ctest,sanitize,build-sanitize,-j$(JOBS))

# The Release build with GCC and every warning an error, then its unit and
# session tests: -O3 inlines deeper than the other builds, and some warnings
# appear only there.
test-release: packages-test-release
	$(call configure,release,build-release)
	cmake --build build-release -j$(JOBS)
	$(call ctest,release,build-release,-j$(JOBS))

# x86-64 with the x87 unit left aside: the element arithmetic of aarch64 and
# of every machine whose long double is not the x87 format.
test-portable:
	$(call configure,portable,build-portable,$(WERROR))
	cmake --build build-portable -j$(JOBS) --target quadrelo quadrelo_tests
	$(call ctest,portable,build-portable,-j$(JOBS))

# The program, the tests and the benchmarks with clang.
test-clang: packages-test-clang
	$(call configure,clang,build-clang,$(WERROR))
	cmake --build build-clang -j$(JOBS)
	$(call ctest,clang,build-clang,-j$(JOBS))

# Cross-built for 64-bit ARM (long double there is binary128, so the portable
# arithmetic is chosen by itself) and run under user-mode QEMU.
test-aarch64: packages-test-aarch64
	$(call configure,aarch64,build-aarch64,$(WERROR))
	cmake --build build-aarch64 -j$(JOBS) --target quadrelo quadrelo_tests
	$(call ctest,aarch64,build-aarch64,-j$(JOBS))

# A native Windows console program, cross-built with mingw-w64 and linked
# statically: $(WINDOWS_BUILD)/quadrelo.exe runs on a Windows machine with nothing installed.
WINDOWS_BUILD ?= build-windows
WINDOWS_DIFFERENTIAL_CASES ?= 100000
windows:
	$(call configure,windows,$(WINDOWS_BUILD),$(WERROR))
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target quadrelo

# The unit and session tests, a reduced differential run and the Windows
# end-to-end tests, all under Wine. A fresh machine has no Wine prefix yet:
# wineboot makes it once. The tests run one at a time: two consoles of one
# Wine server in two terminals at once give back each other's tty modes.
test-windows: packages-test-windows windows
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target quadrelo_tests extended_differential quadrelo_key_records
	bash tools/wine_step.sh wineboot -i
	$(call ctest,windows,$(WINDOWS_BUILD),$(call ctest_results,$(WINDOWS_BUILD)))
	@bash tools/test_skips.sh $(WINDOWS_BUILD)/ctest.xml
	bash tools/wine_step.sh wine $(WINDOWS_BUILD)/extended_differential.exe $(WINDOWS_DIFFERENTIAL_CASES)

# The program in one self-contained page, $(WEB_BUILD)/quadrelo.html, compiled
# to WebAssembly with Debian's em++ (whose optimizer needs Debian's Node.js
# modules). The page and its tests share one build folder, configured once.
WEB_BUILD ?= build-web
WEB_DIFFERENTIAL_CASES ?= 100000
EM_ENV := NODE_PATH=/usr/share/nodejs
# The page's test drivers, as tests/e2e/web/package-lock.json pins them; no
# browser is downloaded: the tests run Debian's.
NPM_CI := cd tests/e2e/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
web:
	$(call configure,web,$(WEB_BUILD),$(WERROR))
	$(EM_ENV) cmake --build $(WEB_BUILD) -j$(JOBS) --target quadrelo

# The unit and session tests under Node.js, a reduced differential run of the
# number reader and texts, and the page's end-to-end tests in Debian's
# Chromium, Firefox ESR and WebKitGTK, one CTest test each (each skips where
# its browser or driver is missing). Without em++ there is nothing to test,
# and tools/packages.sh stops there.
test-web: packages-test-web web-tests

# What the page's tests skipped, whole engines and single cases, is said
# after them, with why.
web-tests: web
	$(EM_ENV) cmake --build $(WEB_BUILD) -j$(JOBS) --target quadrelo_tests number_differential quadrelo_session_rows
	if command -v npm >/dev/null; then $(NPM_CI); fi
	$(call ctest,web,$(WEB_BUILD),$(call ctest_results,$(WEB_BUILD)))
	@bash tools/test_skips.sh $(WEB_BUILD)/ctest.xml
	node --no-experimental-fetch $(WEB_BUILD)/number_differential.js $(WEB_DIFFERENTIAL_CASES) 20261213 1

# The portable arithmetic against the x87 unit, DIFFERENTIAL_CASES random
# cases per operation; then the number reader and texts against their slow
# references, DIFFERENTIAL_CASES random cases per class.
differential:
	$(call configure,differential,build-differential)
	cmake --build build-differential -j$(JOBS) --target extended_differential number_differential
	./build-differential/extended_differential $(DIFFERENTIAL_CASES)
	./build-differential/number_differential $(DIFFERENTIAL_CASES) 20261213 $(JOBS)

bench: packages-bench
	$(call configure,bench,build-bench)
	cmake --build build-bench -j$(JOBS) --target quadrelo_bench quadrelo
	./build-bench/quadrelo_bench
	bash tests/e2e/idle_test.sh build-bench/quadrelo
	$(call configure,bench-portable,build-bench-portable)
	cmake --build build-bench-portable -j$(JOBS) --target quadrelo_bench
	./build-bench-portable/quadrelo_bench --benchmark_filter='SolveSystem100|MultiplySquare100'
	@if command -v em++ >/dev/null && [ -x /usr/bin/chromium ]; then $(MAKE) --no-print-directory bench-web; \
	else echo "bench: no em++ or no Chromium: the page's figures left out"; fi

# The page's figures in its three engines (whichever this machine has), and
# the product and the solver as WebAssembly under Node.js against the native
# portable build. QUADRELO_PAGE_BEFORE=an-older-quadrelo.html sets that page's
# size and covered pixels beside this one's.
bench-web: web
	$(EM_ENV) cmake --build $(WEB_BUILD) -j$(JOBS) --target quadrelo_ops_timing
	$(call configure,bench-portable,build-bench-portable)
	cmake --build build-bench-portable -j$(JOBS) --target quadrelo_ops_timing
	$(NPM_CI)
	QUADRELO_PAGE=$(WEB_BUILD)/quadrelo.html node bench/web/page_bench.mjs $(WEB_BUILD)/quadrelo_ops_timing.js \
		build-bench-portable/quadrelo_ops_timing

fuzz: packages-fuzz
	$(call configure,fuzz,build-fuzz)
	cmake --build build-fuzz -j$(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# Releases a user can install (packaging/dist.sh): $(DIST)/ with the Debian
# packages and tarballs for x86-64 and aarch64, the Windows zip, the browser
# page where `make web` can build it, and SHA256SUMS, all from a Release build
# of the program alone for each platform (build-dist-*). test-dist checks them
# as a user gets them (tests/dist/), and makes them once more from a copy of
# the commit elsewhere, to compare byte for byte.
DIST ?= dist
.PHONY: dist test-dist clean-dist
dist:
	MAKE="$(MAKE)" JOBS=$(JOBS) WEB_BUILD=$(WEB_BUILD) bash packaging/dist.sh $(DIST)

test-dist: packages-test-dist dist
	@status=0; for test in tests/dist/*_test.sh; do \
		echo "$$test"; JOBS=$(JOBS) bash $$test $(DIST); code=$$?; \
		[ $$code -eq 0 ] || [ $$code -eq 77 ] || status=1; \
	done; exit $$status

clean: clean-dist
clean-dist:
	rm -rf build-dist-x86_64 build-dist-aarch64 build-dist-windows $(DIST)

clean:
	rm -rf build build-sanitize build-release build-portable build-clang build-aarch64 $(WINDOWS_BUILD) $(WEB_BUILD) build-differential build-bench build-bench-portable build-fuzz $(RUN_BUILD)
