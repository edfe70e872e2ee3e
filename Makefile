# A thin front for CMake: `make run` and `make test` configure the build folder when needed.
BUILD_DIR ?= build
CMAKE ?= cmake
# CI builds treat warnings as errors.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release $(if $(CI),-DSCOREBOARD_WERROR=ON)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-sanitize fuzz lint bench bench-build install clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/scoreboard < examples/sample.log

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_DIR ?= build-sanitize

test-sanitize:
	$(CMAKE) -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREBOARD_SANITIZE=ON $(if $(CI),-DSCOREBOARD_WERROR=ON)
	$(CMAKE) --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# libFuzzer over the whole run, with clang, seeded from the test cases: FUZZ_SECONDS long.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
CLANGXX ?= clang++

fuzz:
	$(CMAKE) -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREBOARD_FUZZ=ON -DSCOREBOARD_TESTS=OFF $(if $(CI),-DSCOREBOARD_WERROR=ON)
	$(CMAKE) --build $(FUZZ_DIR) -j $(JOBS) --target scoreboard_fuzz
	mkdir -p $(FUZZ_DIR)/corpus
	cp tests/cases/*.in examples/sample.log fuzz/seeds/* $(FUZZ_DIR)/corpus/
	$(FUZZ_DIR)/scoreboard_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus

# clang-tidy with the checks in .clang-tidy, and the layout of .clang-format, over the sources.
LINT_SOURCES = $(wildcard src/*.cc tests/*.cc)
FORMAT_SOURCES = $(LINT_SOURCES) $(wildcard bench/*.cc fuzz/*.cc src/*.h tests/*.h)

CLANG_TIDY ?= clang-tidy
CLANG_FORMAT ?= clang-format

lint: $(BUILD_DIR)/CMakeCache.txt
	$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_SOURCES)
	echo $(LINT_SOURCES) | xargs -n 1 -P $(JOBS) $(CLANG_TIDY) --quiet --extra-arg=-Wno-unknown-warning-option -p $(BUILD_DIR)

# Benchmarks build apart, in Release, with Google Benchmark; `make test` does not run them.
BENCH_DIR ?= build-bench

bench-build:
	$(CMAKE) -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DSCOREBOARD_BENCH=ON -DSCOREBOARD_TESTS=OFF $(if $(CI),-DSCOREBOARD_WERROR=ON)
	$(CMAKE) --build $(BENCH_DIR) -j $(JOBS)

bench: bench-build
	bench/run.sh $(BENCH_DIR)

install: build
	$(CMAKE) --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
