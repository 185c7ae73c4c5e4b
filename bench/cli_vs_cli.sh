#!/usr/bin/env bash
# Times two builds of `kestrune-cli install` side by side, pair by pair, on the same generated
# forum and mod: a change to the installer is measured against the build before it in one run,
# on one machine under one load. Each run gets a fresh copy of the forum, flushed beforehand.
#
#   bench/cli_vs_cli.sh OLD/kestrune-cli NEW/kestrune-cli
#   RUNS=15 FILES=40 FILE_KB=120 STEPS=300 bench/cli_vs_cli.sh old new
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
runs=${RUNS:-11}
files=${FILES:-40}
file_kb=${FILE_KB:-120}
steps=${STEPS:-300}

for cli in "$old" "$new"; do
    [ -x "$cli" ] || { echo "no kestrune-cli at $cli" >&2; exit 2; }
done

work=$(mktemp -d /tmp/kestrune-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_cli_bench.py" "$work/template" --files "$files" --file-kb "$file_kb" \
    --steps "$steps"
# Started once, as a program folder is before any run that matters: the first start writes
# kestrune.ini, which every later run only reads.
"$new" --home "$work/template/program" --script "$work/template/forum/YaBB.pl" list >/dev/null

# shellcheck source=bench/measure.sh
source "$here/measure.sh"

for ((i = 0; i < runs; i++)); do
    cp -a "$work/template" "$work/old-$i"
    cp -a "$work/template" "$work/new-$i"
done
sync
: >"$work/old.txt"
: >"$work/new.txt"
# Alternating which build goes first, so that neither always meets the other's writeback.
for ((i = 0; i < runs; i++)); do
    for which in $([ $((i % 2)) = 0 ] && echo "old new" || echo "new old"); do
        cli=$([ "$which" = old ] && echo "$old" || echo "$new")
        sync
        measure "$cli" --home "$work/$which-$i/program" --script "$work/$which-$i/forum/YaBB.pl" \
            install bench.mod >>"$work/$which.txt"
    done
done
diff -r "$work/old-0/forum" "$work/new-0/forum" >/dev/null || { echo "the results differ" >&2; exit 1; }

printf 'forum: %d files; mod: %d steps; median of %d runs each\n' "$files" "$steps" "$runs"
printf '%-8s %10s %10s %10s\n' build "wall s" "cpu s" "peak KB"
for which in old new; do
    printf '%-8s %10s %10s %10s\n' "$which" "$(column 1 "$work/$which.txt")" \
        "$(column 2 "$work/$which.txt")" "$(column 3 "$work/$which.txt")"
done
awk -v o="$(column 1 "$work/old.txt")" -v n="$(column 1 "$work/new.txt")" \
    -v oc="$(column 2 "$work/old.txt")" -v nc="$(column 2 "$work/new.txt")" \
    -v om="$(column 3 "$work/old.txt")" -v nm="$(column 3 "$work/new.txt")" \
    'BEGIN { printf "ratios new/old: wall %.2f, cpu %.2f, peak memory %.2f\n", n / o, nc / oc, nm / om }'
