# A thin front for CMake: `make run` and `make test` configure the build folder when needed.
BUILD_DIR ?= build
CMAKE ?= cmake
# CI builds treat warnings as errors.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release $(if $(CI),-DSCOREBOARD_WERROR=ON)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench bench-build install clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/scoreboard < examples/sample.log

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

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
	rm -rf $(BUILD_DIR) $(BENCH_DIR)
