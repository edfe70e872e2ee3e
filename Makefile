# A thin front for CMake. Each target configures its build folder first: that is quick, picks up
# packages installed since (GoogleTest, say), and a change of CXX, CMAKE_FLAGS or CI since the
# folder was last configured starts its settings afresh.
# The recursive makes that CMake runs need not say which folder they are in.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench
CMAKE ?= cmake
CTEST ?= ctest
CMAKE_FLAGS ?=
# `make -jN` sets how many jobs a build runs; otherwise JOBS, or one per core.
JOBS ?= $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(shell nproc 2>/dev/null || echo 2))
# Warnings are errors in CI builds.
WERROR = -DSCOREBOARD_WERROR=$(if $(CI),ON,OFF)
# A compiler set as CXX on make's command line or in the environment.
COMPILER = $(if $(filter-out default,$(origin CXX)),-DCMAKE_CXX_COMPILER=$(CXX))

# $(call configure,DIR,ARGS): configures DIR with ARGS and the settings above; from scratch
# (cmake --fresh) when they differ from those DIR was last configured with.
define configure
	@args='$(strip $(COMPILER) $(WERROR) $(2) $(CMAKE_FLAGS))'; \
	if [ "$$(cat $(1)/make-configure-args 2>/dev/null)" = "$$args" ]; then \
	  $(CMAKE) -S . -B $(1) $$args >/dev/null; \
	else \
	  $(CMAKE) --fresh -S . -B $(1) $$args && echo "$$args" >$(1)/make-configure-args; \
	fi
endef

.PHONY: all build run test test-sanitize test-fallback test-cross fuzz lint bench bench-build install \
  uninstall package dist clean

all: build

# The program alone: no test library needed.
build:
	$(call configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release)
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target scoreboard

run: build
	$(BUILD_DIR)/scoreboard <examples/sample.log

# Builds the program and the tests (or fails at once, naming the package, without GoogleTest).
test:
	$(call configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release)
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS) --target tests
	cd $(BUILD_DIR) && $(CTEST) --output-on-failure -j $(JOBS)

# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer and
# with the asserts live.
test-sanitize:
	$(call configure,$(SANITIZE_DIR),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREBOARD_SANITIZE=ON)
	$(CMAKE) --build $(SANITIZE_DIR) -j $(JOBS) --target tests
	cd $(SANITIZE_DIR) && $(CTEST) --output-on-failure -j $(JOBS)

# The suite on the portable code alone, as on another architecture (the build option
# SCOREBOARD_X86_PATHS off), with the sanitizers.
FALLBACK_DIR ?= build-fallback

test-fallback:
	$(call configure,$(FALLBACK_DIR),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREBOARD_SANITIZE=ON -DSCOREBOARD_X86_PATHS=OFF)
	$(CMAKE) --build $(FALLBACK_DIR) -j $(JOBS) --target tests
	cd $(FALLBACK_DIR) && $(CTEST) --output-on-failure -j $(JOBS)

# The portable code on other CPUs: the suite built with Debian's cross compilers for aarch64 and
# s390x (big-endian) and run under qemu-user-static (CROSS_ARCHS sets which).
CROSS_ARCHS ?= aarch64 s390x

test-cross:
	JOBS=$(JOBS) tests/cross_test.sh $(CROSS_ARCHS)

# libFuzzer over the whole run, with clang, seeded from the test cases: FUZZ_SECONDS long, in
# FUZZ_JOBS parallel workers.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
CLANGXX ?= clang++

fuzz:
	$(call configure,$(FUZZ_DIR),-DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREBOARD_FUZZ=ON -DSCOREBOARD_TESTS=OFF)
	$(CMAKE) --build $(FUZZ_DIR) -j $(JOBS) --target scoreboard_fuzz
	mkdir -p $(FUZZ_DIR)/corpus
	cp tests/cases/*.in examples/sample.log fuzz/seeds/* $(FUZZ_DIR)/corpus/
	cd $(FUZZ_DIR) && ./scoreboard_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -timeout=10 -print_final_stats=1 -dict=$(CURDIR)/fuzz/scoreboard.dict \
	  $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
	  -artifact_prefix=$(CURDIR)/$(FUZZ_DIR)/ corpus

# clang-tidy with the checks in .clang-tidy, clang-format against .clang-format, and the man
# page through groff's and mandoc's warnings. The tests' tables of cases are rows read by
# columns under the struct declared just above them, so the tests alone leave out the check that
# would name every field of every row.
LINT_SOURCES = $(wildcard src/*.cc src/x86/*.cc tests/*.cc)
LINT_TEST_SOURCES = $(filter %_test.cc tests/%,$(LINT_SOURCES))
FORMAT_SOURCES = $(LINT_SOURCES) $(wildcard bench/*.cc fuzz/*.cc src/*.h src/x86/*.h tests/*.h)
CLANG_TIDY ?= clang-tidy
CLANG_FORMAT ?= clang-format
TIDY = $(CLANG_TIDY) --quiet --extra-arg=-Wno-unknown-warning-option -p $(BUILD_DIR)

lint:
	$(call configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release)
	@$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_SOURCES)
	@$(CLANG_TIDY) --version | grep -i -m1 version
	@status=0; { \
	  echo $(filter-out $(LINT_TEST_SOURCES),$(LINT_SOURCES)) | \
	    xargs -n 1 -P $(JOBS) $(TIDY) || status=$$?; \
	  echo $(LINT_TEST_SOURCES) | xargs -n 1 -P $(JOBS) $(TIDY) \
	    --checks=-modernize-use-designated-initializers || status=$$?; \
	  } >$(BUILD_DIR)/lint.log 2>&1; \
	  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$$' $(BUILD_DIR)/lint.log; \
	  exit $$status
	@groff -ww -man -Tutf8 -z $(BUILD_DIR)/scoreboard.1 2>&1 | (! grep .)
	@mandoc -Tlint -W warning $(BUILD_DIR)/scoreboard.1

# Benchmarks build apart, in Release, with Google Benchmark; `make test` does not run them. The
# program is also built with the portable code alone, to be timed beside.
BENCH_FALLBACK_DIR ?= build-bench-fallback

bench-build:
	$(call configure,$(BENCH_DIR),-DCMAKE_BUILD_TYPE=Release -DSCOREBOARD_BENCH=ON -DSCOREBOARD_TESTS=OFF -DSCOREBOARD_X86_PATHS=ON)
	$(CMAKE) --build $(BENCH_DIR) -j $(JOBS)
	$(call configure,$(BENCH_FALLBACK_DIR),-DCMAKE_BUILD_TYPE=Release -DSCOREBOARD_TESTS=OFF -DSCOREBOARD_X86_PATHS=OFF)
	$(CMAKE) --build $(BENCH_FALLBACK_DIR) -j $(JOBS) --target scoreboard

bench: bench-build
	bench/run.sh $(BENCH_DIR) $(BENCH_FALLBACK_DIR)

# Into PREFIX (default /usr/local), below DESTDIR when it is set, as for a staged install; what
# it puts in place is kept for `make uninstall`.
install: build
	DESTDIR='$(DESTDIR)' $(CMAKE) -DBUILD_DIR=$(BUILD_DIR) $(if $(PREFIX),'-DPREFIX=$(PREFIX)') \
	  -P cmake/install.cmake

# Removes what the last `make install` put in place, wherever that was, and nothing else.
uninstall:
	$(CMAKE) --build $(BUILD_DIR) --target uninstall

# build/scoreboard_VERSION_ARCH.deb
package: build
	cd $(BUILD_DIR) && cpack

# build/scoreboard-VERSION.tar.gz, the version from project() in CMakeLists.txt: the sources alone
# (tests/source_files.sh), in one folder scoreboard-VERSION.
VERSION = $(shell sed -n 's/^project.scoreboard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

dist:
	@mkdir -p $(BUILD_DIR)
	@tests/source_files.sh >$(BUILD_DIR)/dist-files
	@name=scoreboard-$(VERSION); LC_ALL=C sort -z $(BUILD_DIR)/dist-files | \
	  tar -czf $(BUILD_DIR)/$$name.tar.gz --owner=0 --group=0 --numeric-owner \
	    --transform "s|^|$$name/|" --no-recursion --null -T - && \
	  echo "$(BUILD_DIR)/$$name.tar.gz"

# Every folder that a target, .ci/run or a test script builds in.
clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(BENCH_FALLBACK_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) \
	  $(FALLBACK_DIR) build-fuzz-fallback build-cross-* build-fresh-*
