#!/usr/bin/env bash
# Makes the package of a built build folder with cpack and checks that it is one kestrune .deb
# that passes deb_check.sh.
# Usage: deb_test.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [[ ${debs[0]} != */kestrune_*.deb ]]; then
    echo "expected one kestrune_*.deb, cpack made: ${debs[*]}"
    exit 1
fi
exec "$(dirname "$0")/deb_check.sh" "${debs[0]}"
