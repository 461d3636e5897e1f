# The two set-up commands: `make play` builds and starts the game, `make test` builds and runs the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DQUARRION_WERROR=ON
endif

.PHONY: all deps configure build play test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: deps
	@$(MAKE) --no-print-directory build
	./$(BUILD)/quarrion $(ARGS)

test: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@$(MAKE) --no-print-directory build
	@for b in $(BUILD)/bench/*; do [ "$$(basename $$b)" = PerfReport ] && continue; echo "== $$b"; $$b --benchmark_counters_tabular=true || exit 1; done
	@echo "== the game's figures (bench/report.json)"
	@$(BUILD)/bench/PerfReport --out bench/report.json

clean:
	rm -rf $(BUILD)
