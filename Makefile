# The two set-up commands of README: `make demo` and `make test`.
# Both install what is missing from Debian's packages, build and run.

BUILD   ?= build
NATIVE  := $(BUILD)/native
WIN     := $(BUILD)/win
FUZZ    := $(BUILD)/fuzz
JOBS    ?= $(shell nproc)
TEST_PREFIX  := $(BUILD)/wineprefix
DEMO_PREFIX  := $(BUILD)/demo-prefix
FUZZ_SECONDS ?= 600

.PHONY: all deps native win test test-native test-win demo bench fuzz clean

all: native win

deps:
	@scripts/install-deps.sh

native: deps
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Debug -DVIMBREL_SANITIZE=ON >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

win: deps
	@cmake -S . -B $(WIN) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake >/dev/null
	@cmake --build $(WIN) -j $(JOBS)

test: test-native test-win

test-native: native
	@ctest --test-dir $(NATIVE) -j $(JOBS) --output-on-failure

# The Windows tests share one prefix and one desktop: they run one at a time.
test-win: win
	@scripts/with-wine $(TEST_PREFIX) -- ctest --test-dir $(WIN) --output-on-failure --timeout 600

demo: win
	@scripts/demo.sh $(WIN)/bin $(DEMO_PREFIX) $(BUILD)

bench: win
	@scripts/with-wine $(BUILD)/bench-prefix -- scripts/bench.sh $(WIN)/bin

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DVIMBREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
