# The two commands: `make play` builds and starts the play-test of the first
# built-in room; `make test` builds and runs every test, then builds
# everything again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there (the long soak of the shipped rooms among them),
# then a short run of every fuzz target.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# make install: where, and (for a package's staging) under which root.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: play test build configure deps web install deb clean

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The play-test needs only the programs and the data files, not the tests.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target qroomkit qroomtool sprites rooms
	cd $(BUILD)/play && ./qroomkit -t rooms/01-first-drop.txt

# The web page in $(BUILD)-web/play/, with the data files of the native build.
web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target qroomtool sprites rooms
	@WEB_BUILD=$(BUILD)-web NATIVE_BUILD=$(BUILD) JOBS=$(JOBS) scripts/web.sh

# The programs, the data, the web page, the man pages and the completions
# under $(PREFIX) (cmake/QrkInstall.cmake).
install: build web
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package $(BUILD)/qroomkit_VERSION_ARCH.deb (cmake/QrkPackage.cmake).
deb: build web
	cd $(BUILD) && cpack -G DEB

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) SANITIZE_BUILD=$(BUILD)-asan scripts/sanitize.sh
	JOBS=$(JOBS) FUZZ_BUILD=$(BUILD)-fuzz scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-web
