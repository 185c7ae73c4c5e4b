#!/usr/bin/env bash
# Builds the Debian package kestrune_<version>_<arch>.deb in a Release build folder, with the
# compiler and linker flags Debian builds its own packages with (hardening included), and
# checks it: control fields, contents, and lintian without errors. The folder builds no tests
# or screenshot tools, which a package leaves out anyway.
# Usage: tools/build-deb.sh [BUILD_DIR]   (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/ensure-packages.sh
build=${1:-build-deb}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
# What dpkg-buildpackage would pass, with every hardening feature (immediate binding too).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_TOOLS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)"

tests/packaging/deb_test.sh "$build" "$build/deb"
echo "Install it with: sudo apt install ./$(ls "$build"/deb/kestrune_*.deb)"
