# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-asan check-layers check-format bench bench-callgrind fuzz clean

all: build

deps:
	@scripts/install-deps $(BUILD)

# ccache, where installed, lets several checkouts share one compile cache.
CCACHE := $(shell command -v ccache 2>/dev/null)

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		$(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds the program and the modules it loads, not the tests and benchmarks.
# Quiet in normal use: the build's output shows only when the build fails,
# and the program writes its debug log to the system log.
run: configure
	@out=$$(cmake --build $(BUILD) -j $(JOBS) --target tarvoscript 2>&1) || { echo "$$out"; exit 1; }
	@$(abspath $(BUILD))/tarvoscript

# Tests run offscreen with throw-away settings, desktop and runtime folders,
# so they never touch the user's own preferences.
# The layer and format checks and the short fuzz pass run first, so ctest's summary is the last thing printed.
# It starts from a fixed seed, so the same tree explores the same inputs each
# time; `make fuzz` alone explores afresh.
test: build
	@scripts/check-layers
	@scripts/check-format
	@$(MAKE) --no-print-directory fuzz FUZZ_SEED=1
	@tmp=$$(mktemp -d /tmp/tarvo-test.XXXXXX); \
	mkdir -p $$tmp/home $$tmp/config $$tmp/runtime; chmod 700 $$tmp/runtime; \
	HOME=$$tmp/home XDG_CONFIG_HOME=$$tmp/config XDG_RUNTIME_DIR=$$tmp/runtime \
	QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	status=$$?; rm -rf $$tmp; exit $$status

# The program, its modules and every test built with the address,
# undefined-behaviour and float-cast-overflow sanitizers in a tree of their
# own, and the whole ctest suite run there; any finding fails the test it
# shows in. The memcheck test is left out: valgrind cannot run a program
# built with the address sanitizer. A program without the sanitizer that
# loads a module (the install test's Python) may load its runtime late.
ASAN_BUILD ?= build-asan
ASAN_FLAGS = -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all \
	-fno-omit-frame-pointer
ASAN_SKIPPED = tst_leftcolumn_memcheck

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(ASAN_FLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$(ASAN_FLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(ASAN_FLAGS)" \
		$(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@echo "Left out under the sanitizers: $(ASAN_SKIPPED) (valgrind cannot run a program built with the address sanitizer)"
	@tmp=$$(mktemp -d /tmp/tarvo-test.XXXXXX); \
	mkdir -p $$tmp/home $$tmp/config $$tmp/runtime; chmod 700 $$tmp/runtime; \
	HOME=$$tmp/home XDG_CONFIG_HOME=$$tmp/config XDG_RUNTIME_DIR=$$tmp/runtime \
	QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
	LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp):print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '^($(ASAN_SKIPPED))$$'; \
	status=$$?; rm -rf $$tmp; exit $$status

# Fails on an #include that looks up the layers (the table is in the script).
check-layers:
	@scripts/check-layers

# Fails on C++ sources that differ from .clang-format; `scripts/check-format
# --fix` reformats them.
check-format:
	@scripts/check-format

# Fails when a benchmark does, as when a floor does not reach the program's
# result; the others still run.
bench: build
	cmake --build $(BUILD) --target benchmarks
	@scripts/run-benchmarks $(BUILD)

# Instructions per operation, under callgrind, of the operations that take
# less than a millisecond (each beside its floor), at the scales given; only
# those named in CALLGRIND_OPERATIONS (e.g. leftkey,leftkey_floor, or open,open_floor)
# when set.
CALLGRIND_SCALES ?= 1,4
CALLGRIND_OPERATIONS ?=

bench-callgrind: build
	cmake --build $(BUILD) --target bench_userwaits
	@out=$$(mktemp -d /tmp/tarvo-callgrind.XXXXXX); \
	QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=$$out/callgrind.out \
		$(BUILD)/bench/bench_userwaits --instructions=$(CALLGRIND_SCALES) \
		--operations=$(CALLGRIND_OPERATIONS) >/dev/null 2>&1; \
	status=$$?; \
	for f in $$(ls -v $$out/callgrind.out.*); do \
		awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); name = $$0 } \
		     /^summary: / { print name, $$2 }' $$f; \
	done | awk '{ printf "%-18s %5s %14.0f instructions\n", $$1, $$2, $$4 / $$3 }'; \
	rm -rf $$out; exit $$status

# The fuzz targets build with clang (libFuzzer, address and UB sanitizers) in
# their own tree; each runs FUZZ_SECONDS and fails on any crash. Add a target
# to fuzz/CMakeLists.txt and its name here.
FUZZ_BUILD = $(BUILD)/fuzz
FUZZ_TARGETS = rtf script mvhd window
FUZZ_SECONDS ?= 20

fuzz: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja \
		-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do FUZZ_SEED=$(FUZZ_SEED) fuzz/run-fuzzer $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || exit 1; done

clean:
	rm -rf $(BUILD)
