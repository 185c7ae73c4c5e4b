#!/usr/bin/env bash
# Starts two `kestrune-cli install`s of different mods (editing different files) at the same
# moment on one program folder, PAIRS times, each on a fresh copy of the demo, and counts the
# pairs in which both exited 0 but install.log lost a record. Timing decides the interleaving
# here; tests/cli/CliSharedFolderTest.cpp holds each command at its commit to decide it.
#
#   bench/shared_folder_pairs.sh [path/to/program-folder]   (default: build/program)
#   PAIRS=200 bench/shared_folder_pairs.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/program}")
pairs=${PAIRS:-100}
[ -x "$program/kestrune-cli" ] || { echo "no kestrune-cli in $program; build it first" >&2; exit 2; }

work=$(mktemp -d /tmp/kestrune-pairs.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The demo's mods all share a file; this one edits only the template, which Quick Reply leaves.
printf '%s\r\n' '<id>' 'Template motto' '</id>' '<edit file>' 'Templates/default.html' \
    '</edit file>' '<search for>' '  <h1>{yabb mbname}</h1>' '</search for>' '<add after>' \
    '  <p class="motto">{yabb motto}</p>' '</add after>' >"$work/motto.mod"

lost=0
failed=0
for ((i = 0; i < pairs; i++)); do
    d="$work/p$i"
    cp -a "$program/." "$d/"
    cp "$work/motto.mod" "$d/Mods/YaBB 2.1/Template motto.mod"
    cli=("$d/kestrune-cli" --home "$d" --script "$d/forum/cgi-bin/yabb/YaBB.pl")
    "${cli[@]}" list >/dev/null 2>&1
    "${cli[@]}" install "Template motto.mod" >/dev/null 2>&1 &
    first=$!
    "${cli[@]}" install "Quick Reply box.mod" >/dev/null 2>&1 &
    second=$!
    status=0
    wait $first || status=1
    wait $second || status=1
    records=$(grep -c . "$d/install.log" || true)
    if [ $status -ne 0 ]; then
        failed=$((failed + 1))
    elif [ "$records" -ne 2 ]; then
        lost=$((lost + 1))
    fi
    rm -rf "$d"
done
echo "$pairs pairs: $lost lost a record with both installs exiting 0; $failed had an install fail"
