# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Most tests wait on a server, a disk or a child process more than they
# compute: twice as many run at once as there are cores. Tests that measure
# time run alone (RUN_SERIAL).
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))

.PHONY: all setup setup-run setup-install setup-package setup-reproducible setup-fresh configure configure-run game build run test fresh art install uninstall package dist reproducible screenshots sanitize sanitize-build soak bench clean

all: build

setup:
	@tools/setup.sh

setup-run:
	@tools/setup.sh run

setup-install:
	@tools/setup.sh install

setup-package:
	@tools/setup.sh package

setup-reproducible:
	@tools/setup.sh reproducible

setup-fresh:
	@tools/setup.sh fresh

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

# Everything, tests and benchmarks included.
configure: setup
	@$(CONFIGURE) -DBUILD_TESTING=ON >/dev/null

configure-run: setup-run
	@$(CONFIGURE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone, for a first play: no tests, benchmarks or tools.
game: configure-run
	@cmake --build $(BUILD) -j $(JOBS) --target luokapo

run: game
	@tools/run.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

# The README's two commands, `make run` and `make test`, in a Debian 12 root
# made afresh that has never seen the game, on the committed HEAD
# (tools/fresh.sh; the root and its log in build-fresh/).
fresh: setup-fresh
	@tools/fresh.sh build-fresh

# Installs the game, its manual page and desktop files under PREFIX (default
# /usr/local), staged under DESTDIR if given; builds nothing but the game.
install: setup-install
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target luokapo luokapo-docs
	@DESTDIR="$(DESTDIR)" tools/install.sh $(BUILD) "$(PREFIX)" $(BUILD)/installed-files.txt

# Removes every file the last `make install` put down.
uninstall:
	@tools/uninstall.sh $(BUILD)/installed-files.txt

# The Debian package, built apart in build-package/, into the build folder.
package: setup-package
	@tools/package.sh build-package $(BUILD)

# The source release, luokapo-VERSION.tar.gz, from the committed tree, into
# the build folder.
dist:
	@tools/dist.sh $(BUILD)

# Builds the source tarball and the package twice each, under different
# folders, clocks, zones, locales, umasks, file orders, users and hosts, and
# checks that the bytes are the same.
reproducible: setup-reproducible
	@tests/packaging/reproducible_test.sh

# Screenshots of both windows, rendered offscreen, into docs/.
screenshots: build
	@cmake --build $(BUILD) --target screenshots

# Every test again, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer: clang's checks a float turned into an integer
# out of range too, which GCC's do not.
SANITIZE_BUILD ?= build-sanitize
SANITIZERS = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 \
	 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/helpers/lsan.supp:print_suppressions=0 \
	 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
sanitize-build: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DLUOKAPO_SANITIZE=ON \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize: sanitize-build
	@$(SANITIZERS) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Long random-play runs, and the records file after many more power cuts:
# make soak SEEDS=2000 [FIRST=1] [CRASH_DRAWS=60] [DAMAGED=3000] [DAMAGED_OLD=500] [FUZZ=2000] [FUZZ_SECONDS=900]
SEEDS ?= 500
FIRST ?= 1
# Power-cut states drawn at each point of the records' write log.
CRASH_DRAWS ?= 60
# Damaged copies of a records file opened in the sanitizer build, and of
# each history begun as an earlier version (1 to 5, and 6 as its release
# had taken a version 4 file on).
DAMAGED ?= 3000
DAMAGED_OLD ?= 500
# Random and mutated scripts into the driver, in the sanitizer build.
FUZZ ?= 2000
# Seconds of coverage-guided fuzzing of each target: the course and hit-list
# decoders, the records file and its rows.
FUZZ_SECONDS ?= 900
soak: build sanitize-build
	@$(BUILD)/tests/luokapo-soak $(BUILD)/luokapo-drive $(FIRST) $(SEEDS)
	@LUOKAPO_CRASH_DRAWS=$(CRASH_DRAWS) $(BUILD)/tests/crash_states_test
	@$(SANITIZERS) tests/store/damaged_files_test.sh $(SANITIZE_BUILD)/luokapo-drive $(SANITIZE_BUILD)/luokapo $(DAMAGED) $(FIRST)
	@for v in 1 2 3 4 5 6; do $(SANITIZERS) tests/store/damaged_files_test.sh $(SANITIZE_BUILD)/luokapo-drive \
	    $(SANITIZE_BUILD)/luokapo $(DAMAGED_OLD) $(FIRST) $(SANITIZE_BUILD)/tests/luokapo-older-records $$v || exit 1; done
	@$(SANITIZERS) tests/driver/driver_fuzz.py $(SANITIZE_BUILD)/luokapo-drive tests/driver/scenarios $(FUZZ) $(FIRST)
	@tests/record/fuzz_test.sh $(CURDIR) $(BUILD)/fuzz-soak $(BUILD)/tests/luokapo-course-seeds $(FUZZ_SECONDS) course
	@tests/record/fuzz_test.sh $(CURDIR) $(BUILD)/fuzz-soak-records $(BUILD)/tests/luokapo-records-seeds $(FUZZ_SECONDS) records $(BUILD)/luokapo-drive
	@tests/record/fuzz_test.sh $(CURDIR) $(BUILD)/fuzz-soak-gamefile $(BUILD)/tests/luokapo-gamefile-seeds $(FUZZ_SECONDS) gamefile $(BUILD)/luokapo-drive $(BUILD)/luokapo

# Benchmarks, printed as one table.
bench: build
	@bench/run.sh $(BUILD)

# Redraw every picture into assets/images (commit the result).
art: configure
	@cmake --build $(BUILD) --target art

clean:
	rm -rf $(BUILD) build-package
