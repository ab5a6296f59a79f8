# The two commands of the README: `make play` and `make test`. Both install missing packages and
# build first. Other targets: `make bench`, `make format`, `make crashtest` (KILLS=1000),
# `make fuzz` (FUZZ_SECONDS per target), `make soak` (SOAK_HOURS game hours under the sanitizers).
ARGS ?=
# CI builds with warnings as errors.
WK_WERROR ?= $(if $(CI),ON,OFF)
export WK_WERROR

.PHONY: deps play test bench format clean crashtest fuzz soak
KILLS ?= 1000
FUZZ_SECONDS ?= 60
SOAK_HOURS ?= 10

deps:
	@bash scripts/install-deps.sh

play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target woldkeep
	./build/release/app/woldkeep $(ARGS)

test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target wk_bench
	./build/release/bench/wk_bench $(ARGS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# Kills bot runs at random moments and checks the save and preferences they leave.
crashtest: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target woldkeep
	python3 scripts/crashtest.py --kills $(KILLS) --woldkeep build/release/app/woldkeep

# Each libFuzzer target for FUZZ_SECONDS, from the seeds of fuzz/seeds and the content folder.
fuzz: deps
	WK_WERROR=OFF cmake --preset fuzz >/dev/null
	WK_WERROR=OFF cmake --build --preset fuzz
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# The farm played for SOAK_HOURS game hours under AddressSanitizer and UBSan, memory sampled.
soak: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan --target woldkeep
	python3 scripts/soak.py --hours $(SOAK_HOURS) --woldkeep build/asan/app/woldkeep
