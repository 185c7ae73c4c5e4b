#!/usr/bin/env bash
# Builds everything and runs every test through ctest: the normal build, then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# few seconds. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./tools/ensure-packages.sh

jobs=$(nproc)
# ccache keeps its cache outside the clone, so a fresh clone (and CI on the same machine)
# compiles only what changed since any earlier run.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths inside the clone count as relative, and the build folder is not hashed, so a clone
    # in another folder hits what an earlier one compiled.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
# Line tables are all a failing test's backtrace needs; full debug info made each compile a
# third slower. gold links the forty test programs several times faster than the default linker.
# The libraries compile as unity builds (the test programs never are: see ProjectTesting.cmake),
# which saves parsing the same Qt and library headers file after file.
lean_debug="-g1"
speed=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -DCMAKE_UNITY_BUILD=ON)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== build and test =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $lean_debug -DNDEBUG" "${speed[@]}" \
    -DKESTRUNE_BUILD_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --timeout 300

echo "== sanitizers (address, undefined) =="
# The same tests again; the benchmarks and screenshot tools were built above and run no test.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 $lean_debug" \
    "${speed[@]}" -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j"$jobs"
# Leaks of third-party libraries that cache for the life of the process are suppressed there.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
    ctest --test-dir build-asan -j"$jobs" --timeout 600

echo "== fuzzing (bounded) =="
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $lean_debug -DNDEBUG" "${speed[@]}" \
    -DKESTRUNE_BUILD_FUZZ=ON -DKESTRUNE_BUILD_GUI=OFF -DKESTRUNE_BUILD_TESTS=OFF "${launcher[@]}" \
    >/dev/null
cmake --build build-fuzz -j"$jobs"
./fuzz/run-all.sh build-fuzz "${FUZZ_SECONDS:-5}"
echo "All tests passed."
