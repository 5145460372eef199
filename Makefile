# The two everyday commands (make run, make test) and a few more; each starts by installing what is missing.
.PHONY: setup run build test test-asan fuzz bench package package-test format check-format check-headers clean

JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/ironvale $(ARGS)

test: setup
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci

# One process in a shuffled order: no test may lean on another's leftovers, and the sanitizers' start-up is
# paid once instead of once a test (which made this run ten times longer).
test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	./build/asan/tests/ironvale_tests --gtest_shuffle --gtest_brief=1

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz build/fuzz $(or $(FUZZ_SECONDS),60)

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	for b in build/bench/bench/bench_*; do $$b; done

# The Debian package, from the release build: build/release/ironvale_<version>_<arch>.deb
package: build
	cd build/release && cpack

# Installs the package of a build folder (BUILD, default the ci build) into a temporary root and runs it there.
package-test: setup
	bash scripts/package-test $(or $(BUILD),build/ci)

format:
	find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails naming every tracked source or header that `make format` would change.
check-format:
	bash scripts/check-format

# Every header of src/ compiles on its own, seeing only the folders its own folder may include.
check-headers: setup
	cmake --preset ci
	cmake --build --preset ci --target header_check -j $(JOBS)

clean:
	rm -rf build
