# The two commands of the README: `make play` and `make test`. Both install missing packages and
# build first. Other targets: `make bench`, `make format`.
ARGS ?=
# CI builds with warnings as errors.
WK_WERROR ?= $(if $(CI),ON,OFF)
export WK_WERROR

.PHONY: deps play test bench format clean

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
