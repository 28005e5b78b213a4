# The two set-up commands of README: `make demo` and `make test`.
# Both install what is missing from Debian's packages, build and run.
# `make help` lists every target.

BUILD   ?= build
NATIVE  := $(BUILD)/native
WIN     := $(BUILD)/win
FUZZ    := $(BUILD)/fuzz
JOBS    ?= $(shell nproc)
TEST_PREFIX  := $(BUILD)/wineprefix
DEMO_PREFIX  := $(BUILD)/demo-prefix
FUZZ_SECONDS ?= 600
# The package's name comes from the build (cmake/version.cmake).
DIST_NAME = $(shell cat $(WIN)/package-name.txt 2>/dev/null || echo 'vimbrel-VERSION.zip')

# make's "Entering directory" lines say nothing a reader needs.
MAKEFLAGS += --no-print-directory
step = @printf '\n== %s\n' "$(1)"

.PHONY: help all deps native win package-programs demo-programs test test-native test-win demo demo-sample bench fuzz dist install clean

help:
	@echo "make demo         install what is missing, build what the demo needs, start Pommick"
	@echo "                  with a menu icon per sample menu (keeps the VIMBREL.INI and"
	@echo "                  POMMICK.INI of the demo prefix); it ends when Pommick is ended"
	@echo "make demo-sample  put the fresh sample VIMBREL.INI and POMMICK.INI into the demo prefix, then demo"
	@echo "make test         install, build, run every test (native, then Windows under Wine)"
	@echo "make test-native  the portable core's tests (GoogleTest, ASan+UBSan)"
	@echo "make test-win     the Windows tests under Wine, one program after another"
	@echo "make bench        build and run the benchmarks (see README)"
	@echo "make fuzz         build the libFuzzer targets and run each FUZZ_SECONDS (600)"
	@echo "make win          build the Windows programs: $(WIN)/bin/VIMBREL.EXE and the tests"
	@echo "make package-programs, make demo-programs"
	@echo "                  build only the package's programs, or what the demo needs"
	@echo "make native       build the portable core and its tests natively"
	@echo "make dist         the zip a Windows user unpacks: $(BUILD)/$(DIST_NAME)"
	@echo "make install WINEPREFIX=DIR  install the programs into an existing Wine prefix,"
	@echo "                  with a desktop file that starts Pommick"
	@echo "make clean        remove $(BUILD)/ (the Wine prefixes too)"

all: native win

deps:
	@scripts/install-deps.sh

native: deps
	$(call step,building the portable core and its tests natively in $(NATIVE))
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Debug -DVIMBREL_SANITIZE=ON >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

configure-win = cmake -S . -B $(WIN) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake >/dev/null

win: deps
	$(call step,building the Windows programs with MinGW-w64 in $(WIN))
	@$(configure-win)
	@cmake --build $(WIN) -j $(JOBS)

# Only what a user installs (the CMake target package_programs), and what
# the demo needs beside it (demo_programs): no test, no benchmark.
package-programs: deps
	$(call step,building the programs of the package with MinGW-w64 in $(WIN))
	@$(configure-win)
	@cmake --build $(WIN) -j $(JOBS) --target package_programs

demo-programs: deps
	$(call step,building what the demo needs with MinGW-w64 in $(WIN))
	@$(configure-win)
	@cmake --build $(WIN) -j $(JOBS) --target demo_programs

test: test-native test-win

test-native: native
	$(call step,running the native tests)
	@ctest --test-dir $(NATIVE) -j $(JOBS) --output-on-failure

# The Windows tests share one prefix and one desktop: they run one at a time.
test-win: win
	$(call step,running the Windows tests under Wine (the prefix $(TEST_PREFIX) is made on first use))
	@scripts/with-wine $(TEST_PREFIX) -- ctest --test-dir $(WIN) --output-on-failure --timeout 600

demo: demo-programs
	$(call step,starting the demo's Pommick desktop (the prefix $(DEMO_PREFIX) is made on first use))
	@scripts/demo.sh $(WIN)/bin $(DEMO_PREFIX) $(BUILD)

demo-sample: demo-programs
	@DEMO_FRESH_SAMPLE=1 scripts/demo.sh $(WIN)/bin $(DEMO_PREFIX) $(BUILD)

bench: win
	$(call step,running the benchmarks)
	@scripts/with-wine $(BUILD)/bench-prefix -- scripts/bench.sh $(WIN)/bin

fuzz: deps
	$(call step,building the fuzz targets in $(FUZZ))
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DVIMBREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

dist: package-programs
	$(call step,packing the programs into $(BUILD)/$(DIST_NAME))
	@scripts/package.sh zip $(WIN)/bin $(BUILD)/$(DIST_NAME)

install: package-programs
	@[ -n "$(WINEPREFIX)" ] || { echo "make install needs WINEPREFIX=DIR (an existing Wine prefix)"; exit 2; }
	$(call step,installing into the Wine prefix $(WINEPREFIX))
	@scripts/install.sh $(WIN)/bin "$(WINEPREFIX)"

clean:
	rm -rf $(BUILD)
