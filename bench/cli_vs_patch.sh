#!/usr/bin/env bash
# Times `kestrune-cli install` against `patch -p1` applying the same change as a unified diff
# (made by `kestrune-cli install --dry-run --diff`), on a generated forum and mod: by default
# the 300-step stress mod on a forum of 40 files. The two run pair by pair, RUNS pairs, which
# goes first alternating, each on a fresh copy of the forum; the medians of wall time, CPU time
# and peak memory are shown, with their ratios.
#
#   bench/cli_vs_patch.sh [path/to/kestrune-cli]      (default: build/program/kestrune-cli)
#   RUNS=11 FILES=40 FILE_KB=120 STEPS=300 bench/cli_vs_patch.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/program/kestrune-cli}")
runs=${RUNS:-11}
files=${FILES:-40}
file_kb=${FILE_KB:-120}
steps=${STEPS:-300}

[ -x "$cli" ] || { echo "no kestrune-cli at $cli; build it first" >&2; exit 2; }
[ -x /usr/bin/patch ] || { echo "needs /usr/bin/patch" >&2; exit 2; }

work=$(mktemp -d /tmp/kestrune-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_cli_bench.py" "$work/template" --files "$files" --file-kb "$file_kb" \
    --steps "$steps"
# Started once, as a program folder is before any run that matters: the first start writes
# kestrune.ini, which every later run only reads.
"$cli" --home "$work/template/program" --script "$work/template/forum/YaBB.pl" list >/dev/null
edited_kb=$(du -sk "$work/template/forum/Sources" | cut -f1)

fresh() {
    rm -rf "$work/run"
    cp -a "$work/template" "$work/run"
}
cli_args=(--home "$work/run/program" --script "$work/run/forum/YaBB.pl")

fresh
"$cli" "${cli_args[@]}" install --dry-run --diff bench.mod >"$work/change.diff" 2>/dev/null
echo "diff: $(wc -l <"$work/change.diff") lines, $(grep -c '^@@' "$work/change.diff") hunks"

# Check once that both give the same forum.
fresh
"$cli" "${cli_args[@]}" install bench.mod >/dev/null
mv "$work/run/forum" "$work/by-cli"
fresh
(cd "$work/run/forum" && patch -p1 --batch --silent <"$work/change.diff")
diff -r "$work/by-cli" "$work/run/forum" >/dev/null || { echo "the results differ" >&2; exit 1; }
rm -rf "$work/by-cli"

# shellcheck source=bench/measure.sh
source "$here/measure.sh"

: >"$work/cli.txt"
: >"$work/patch.txt"
# Every run gets its own copy, made and flushed before any timing: removing files between runs
# makes the next flush wait for the discards of the old ones.
rm -rf "$work/run"
for ((i = 0; i < runs; i++)); do
    cp -a "$work/template" "$work/cli-$i"
    cp -a "$work/template" "$work/patch-$i"
done
sync
sleep 1
# A flush before each run: the first flush of a run would otherwise write back what the run
# before it left in the page cache (ext4 commits those renamed files with its journal). Which
# tool goes first alternates, so that neither always meets the other's writeback.
run_cli() {
    measure "$cli" --home "$work/cli-$1/program" --script "$work/cli-$1/forum/YaBB.pl" \
        install bench.mod >>"$work/cli.txt"
}
run_patch() {
    (cd "$work/patch-$1/forum" && measure patch -p1 --batch --silent -i "$work/change.diff") \
        >>"$work/patch.txt"
}
for ((i = 0; i < runs; i++)); do
    for tool in $([ $((i % 2)) = 0 ] && echo "cli patch" || echo "patch cli"); do
        sync
        "run_$tool" "$i"
    done
done

printf 'forum: %d files, %d KB edited; mod: %d steps; median of %d pairs\n' "$files" \
    "$edited_kb" "$steps" "$runs"
printf '%-22s %10s %10s %10s\n' tool "wall s" "cpu s" "peak KB"
for tool in cli patch; do
    name=$([ "$tool" = cli ] && echo "kestrune-cli install" || echo "patch -p1")
    printf '%-22s %10s %10s %10s\n' "$name" "$(column 1 "$work/$tool.txt")" \
        "$(column 2 "$work/$tool.txt")" "$(column 3 "$work/$tool.txt")"
done
# The ratio of each pair, then their median: a pair shares the load of its moment.
paste -d' ' "$work/cli.txt" "$work/patch.txt" |
    awk '{ print $1 / $4 }' | median >"$work/wall-ratio"
awk -v cw="$(column 1 "$work/cli.txt")" -v pw="$(column 1 "$work/patch.txt")" \
    -v cc="$(column 2 "$work/cli.txt")" -v pc="$(column 2 "$work/patch.txt")" \
    -v cm="$(column 3 "$work/cli.txt")" -v kb="$edited_kb" -v pr="$(cat "$work/wall-ratio")" 'BEGIN {
        printf "wall time ratio cli/patch: %.2f of the medians, %.2f median of the pairs (target: at most 1.0)\n", cw / pw, pr
        printf "cpu time ratio cli/patch: %.2f (target: below 1)\n", cc / pc
        printf "peak memory / edited size: %.2f (target: at most 2)\n", cm / kb
    }'
