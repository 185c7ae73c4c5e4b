#!/usr/bin/env bash
# Times `oxel --from-changes` against `diff -ruN` on the same two folders: a generated forum and
# an edited copy with many changed regions. Checks once that the mod installs with kestrune-cli
# to the edited copy and uninstalls to the original, then runs each tool RUNS times and prints
# the medians of wall time, CPU time (user + system) and peak resident memory.
#
#   bench/from_changes_vs_diff.sh [path/to/program-folder]      (default: build/program)
#   RUNS=9 FILES=60 FILE_KB=120 REGIONS=1000 bench/from_changes_vs_diff.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/program}")
oxel="$program/ModEditor/oxel"
cli="$program/kestrune-cli"
runs=${RUNS:-7}

[ -x "$oxel" ] && [ -x "$cli" ] || { echo "build oxel and kestrune-cli first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d /tmp/oxel-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_from_changes_bench.py" "$work" --files "${FILES:-60}" \
    --file-kb "${FILE_KB:-120}" --regions "${REGIONS:-1000}"
mod="$work/program/Mods/YaBB 2.1/changes.mod"

# Once, for correctness: every change is in the mod (exit 0), and the installer's round trip.
env -u DISPLAY "$oxel" --from-changes "$work/original" "$work/edited" --output "$mod" \
    >"$work/summary.txt"
tail -n 2 "$work/summary.txt"
cp -a "$work/original" "$work/forum"
cli_args=(--home "$work/program" --script "$work/forum/YaBB.pl")
"$cli" "${cli_args[@]}" install changes.mod >/dev/null
diff -r "$work/forum" "$work/edited" >/dev/null || { echo "install differs" >&2; exit 1; }
"$cli" "${cli_args[@]}" uninstall changes.mod >/dev/null
diff -r "$work/forum" "$work/original" >/dev/null || { echo "uninstall differs" >&2; exit 1; }
echo "kestrune-cli: install gives the edited copy, uninstall the original"

measure() {
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    # diff exits 1 when the folders differ; time then puts a line of its own first.
    tail -n 1 "$work/usage" |
        awk -v s="$start" -v e="$end" '{ printf "%.4f %.2f %d\n", e - s, $1 + $2, $3 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { cut -d' ' -f"$1" "$2" | median; }

: >"$work/oxel.txt"
: >"$work/diff.txt"
for ((i = 0; i < runs; i++)); do
    measure env -u DISPLAY "$oxel" --from-changes "$work/original" "$work/edited" \
        --output "$work/timed.mod" >>"$work/oxel.txt"
    measure diff -ruN "$work/original" "$work/edited" >>"$work/diff.txt"
done

printf 'median of %d runs each\n' "$runs"
printf '%-22s %10s %10s %10s\n' tool "wall s" "cpu s" "peak KB"
printf '%-22s %10s %10s %10s\n' "oxel --from-changes" "$(column 1 "$work/oxel.txt")" \
    "$(column 2 "$work/oxel.txt")" "$(column 3 "$work/oxel.txt")"
printf '%-22s %10s %10s %10s\n' "diff -ruN" "$(column 1 "$work/diff.txt")" \
    "$(column 2 "$work/diff.txt")" "$(column 3 "$work/diff.txt")"
awk -v o="$(column 1 "$work/oxel.txt")" -v d="$(column 1 "$work/diff.txt")" \
    'BEGIN { printf "wall time ratio oxel/diff: %.1f\n", o / d }'
