# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup configure build run test art install package screenshots clean

all: build

setup:
	@tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs under PREFIX (default /usr/local), staged under DESTDIR if given.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package in the build folder.
package: build
	@cd $(BUILD) && cpack -G DEB

# Screenshots of both windows, rendered offscreen, into docs/.
screenshots: build
	@cmake --build $(BUILD) --target screenshots

# Redraw every picture into assets/images (commit the result).
art: configure
	@cmake --build $(BUILD) --target art

clean:
	rm -rf $(BUILD)
