# The two set-up commands: `make play` builds and starts the game, `make test` builds and runs the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DQUARRION_WERROR=ON
endif

# The clang build, and the sanitizer build (clang: ASan, UBSan and LSan, plus the libFuzzer targets).
CLANG_BUILD ?= build-clang
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 30
# The GL driver renders on the calling thread here: on a loaded machine LeakSanitizer's tracer was seen
# crashing ("Tracer caught signal 11") when it stopped the process while the driver's dozen threads were
# still exiting. A test that fails is run once more, so that such a crash of the checker itself does not
# fail the run; a real leak or memory error fails both times.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  LP_NUM_THREADS=0

# The web page: build-web/ holds index.html and its files. SDL2 is built for the browser once, into a
# cache folder outside the tree (scripts/web-deps.sh).
WEB_BUILD ?= build-web
WEB_PORT ?= 8080

.PHONY: all deps configure build play test test-shuffled test-clang test-asan fuzz bench soak deb check-deb format format-check clean web serve-web test-web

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

# Every test in one process, in a shuffled order, so that no test leans on what another left behind.
# The seed is printed; SEED=N (1 to 99999) replays an order, else one is taken from the clock.
SEED ?=
test-shuffled: build
	@seed=$${SEED:-$$(( $$(date +%s) % 99999 + 1 ))}; echo "== shuffled with seed $$seed (SEED=$$seed replays it)"; \
	  ./$(BUILD)/quarrion_tests --gtest_shuffle --gtest_random_seed=$$seed --gtest_brief=1

test-clang: deps
	@$(MAKE) --no-print-directory test BUILD=$(CLANG_BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++"

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DQUARRION_SANITIZE=ON \
	  -DQUARRION_FUZZ=ON

test-asan: deps $(ASAN_BUILD)/build.ninja
	env $(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && env $(SANITIZER_ENV) ctest --output-on-failure --repeat until-pass:2 -j $(JOBS)

fuzz: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target quarrion_fuzzers
	bash scripts/fuzz.sh $(ASAN_BUILD) $(FUZZ_SECONDS)

bench: deps
	@$(MAKE) --no-print-directory build
	@for b in $(BUILD)/bench/*; do [ "$$(basename $$b)" = PerfReport ] && continue; echo "== $$b"; $$b --benchmark_counters_tabular=true || exit 1; done
	@echo "== the game's figures (bench/report.json)"
	@$(BUILD)/bench/PerfReport --out bench/report.json

# The monkey at length: random presses, keys and waits across every screen, the rules checked after each step.
SOAK_STEPS ?= 5000
soak: deps
	@$(MAKE) --no-print-directory build
	QUARRION_MONKEY_STEPS=$(SOAK_STEPS) ./$(BUILD)/quarrion_tests --gtest_filter='Seeds/MonkeyTest.*'
# The Debian package, quarrion_VERSION_ARCH.deb in the tree's root, and its checks (lintian, the desktop
# entry's and the AppStream validators, an install, the installed game played from /).
deb:
	@bash scripts/install-deps.sh --deb
	JOBS=$(JOBS) bash scripts/make-deb.sh

check-deb: deb
	bash scripts/check-deb.sh

# The layout of the sources (.clang-format): `format` rewrites them, `format-check` lists what differs and fails.
FORMAT_SOURCES = git ls-files -z '*.h' '*.cpp' '*.hpp' '*.cc'

format: deps
	@$(FORMAT_SOURCES) | xargs -0 -r -n 50 -P $(JOBS) clang-format -i --style=file

format-check: deps
	@$(FORMAT_SOURCES) | xargs -0 -r -n 50 -P $(JOBS) clang-format --dry-run --Werror --style=file

web:
	@cache=$$(JOBS=$(JOBS) bash scripts/web-deps.sh) && \
	  emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARRION_WEB_CACHE="$$cache" \
	    $(CMAKE_FLAGS) > $(WEB_BUILD).configure.log 2>&1 || { cat $(WEB_BUILD).configure.log; exit 1; }
	@rm -f $(WEB_BUILD).configure.log
	env NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "The game is on http://localhost:$(WEB_PORT)/ (Ctrl-C stops the server)"
	cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The page in headless Chromium emulating a phone (tests/web/): Debian's chromium, driven by puppeteer-core.
test-web: web
	@bash scripts/web-deps.sh --test > /dev/null
	@cd tests/web && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error; }
	node tests/web/run.mjs $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(CLANG_BUILD) $(ASAN_BUILD) build-deb $(WEB_BUILD)
