# The two commands a newcomer needs: `make run` and `make test`. Both install the missing
# Debian packages first (scripts/install-deps), then build with CMake.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PREFIX ?= /usr/local

.PHONY: all deps build run test test-sanitize bench format clean install uninstall

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/brimwell $(ARGS)

# The test targets turn on -Werror (BRIMWELL_WERROR) in the folders they build, so that CI fails
# on any warning; the option is off by default, for a user's build with another compiler.
WERROR := -DBRIMWELL_WERROR=ON

test: deps $(BUILD)/CMakeCache.txt
	@grep -q '^BRIMWELL_WERROR:BOOL=ON$$' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(WERROR)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite once more, built with the address and undefined-behaviour sanitizers. The
# level solutions' long replays are left out (SANITIZE_EXCLUDE=): they run the same code as the
# scenarios, for minutes of game time each.
SANITIZE_EXCLUDE ?= ^Levels/Solution|^scenario/solutions/
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMWELL_SANITIZE=ON $(WERROR) $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) \
	  $(if $(SANITIZE_EXCLUDE),-E '$(SANITIZE_EXCLUDE)')

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBRIMWELL_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target benchmarks
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# Installs the stripped program, its data and its desktop files under PREFIX (default
# /usr/local); `make uninstall` removes exactly what the last install wrote.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f < $(BUILD)/install_manifest.txt

# Formats the project's C++ with its .clang-format (clang-format comes with the deps).
format: deps
	find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD) build-bench build-sanitize
