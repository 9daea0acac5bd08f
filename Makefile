# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup configure build run test art clean

all: build

setup:
	@tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Redraw every picture into assets/images (commit the result).
art: configure
	@cmake --build $(BUILD) --target art

clean:
	rm -rf $(BUILD)
