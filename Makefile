# Everything a fresh Debian 12 machine needs: `make run` builds and starts the
# launcher, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

DEB_PACKAGES = cmake g++ make pkg-config \
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins libgl-dev \
  libsqlite3-dev libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev libxcb-xtest0-dev libxcb-damage0-dev x11proto-dev \
  libgtest-dev libgmock-dev fonts-dejavu-core \
  bc xvfb xauth xdotool xcompmgr x11-apps x11-utils hsetroot imagemagick tesseract-ocr sqlite3 strace findutils grep \
  openbox xfwm4 xterm weston qt6-wayland desktop-file-utils
# What `make bench` needs beyond the build: the peer it is measured against
# and the message bus a desktop session has.
BENCH_PACKAGES = rofi dbus-daemon
# The program as it ships: optimised, without the assertions that the tests
# build in. The benchmarks time it and `make install` installs it, each from
# a folder of its own, never the tests' build.
RELEASE_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DVANTOREK_TESTS=OFF
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PREFIX ?= /usr/local
# What `make install` puts under the prefix, and `make uninstall` takes away.
INSTALLED = bin/vantorek lib/vantorek share/applications/vantorek.desktop share/icons/hicolor/64x64/apps/vantorek.png
# Installing into a prefix that is not ours takes sudo.
AS_PREFIX_OWNER = $(if $(shell [ -w "$(PREFIX)" ] && echo yes),,$(SUDO))

.PHONY: deps configure build run test test-asan bench install uninstall clean

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	scripts/run-launcher $(BUILD)/Vantorek/bin/vantorek

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The program proper is a loaded library, so its thread-local storage is
# allocated on demand; the leak checker's own tracking of such storage
# crashes it on this glibc (a known sanitizer fault). Untracked, those blocks
# are still reached from each thread's table of them.
test-asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DVANTOREK_SANITIZE=ON -DVANTOREK_BENCH=OFF"

bench:
	$(MAKE) deps DEB_PACKAGES="$(DEB_PACKAGES) $(BENCH_PACKAGES)"
	$(MAKE) build BUILD=build-bench CMAKE_FLAGS="$(RELEASE_CMAKE_FLAGS)"
	scripts/run-bench build-bench

install:
	$(MAKE) build BUILD=build-release CMAKE_FLAGS="$(RELEASE_CMAKE_FLAGS) -DVANTOREK_BENCH=OFF"
	$(AS_PREFIX_OWNER) cmake --install build-release --prefix "$(PREFIX)"

uninstall:
	cd "$(PREFIX)" && $(AS_PREFIX_OWNER) rm -rf $(INSTALLED)

clean:
	rm -rf $(BUILD) build-asan build-bench build-release
