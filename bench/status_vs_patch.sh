#!/usr/bin/env bash
# Times `kestrune-cli status` on a folder of 20 mods over a generated forum of a real forum's
# size, half of the mods installed, beside two peers in the same run: asking `patch` whether
# each mod's diff is applied (`patch -p1 --dry-run -R`, one call per mod), and a plain `cat` of
# every script. The medians of wall time are shown.
#
#   bench/status_vs_patch.sh [path/to/kestrune-cli]   (default: build/program/kestrune-cli)
#   RUNS=9 FILES=40 FILE_KB=100 MODS=20 STEPS=12 bench/status_vs_patch.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/program/kestrune-cli}")
runs=${RUNS:-7}
files=${FILES:-40}
file_kb=${FILE_KB:-100}
mods=${MODS:-20}
steps=${STEPS:-12}

[ -x "$cli" ] || { echo "no kestrune-cli at $cli; build it first" >&2; exit 2; }
[ -x /usr/bin/patch ] || { echo "needs /usr/bin/patch" >&2; exit 2; }

work=$(mktemp -d /tmp/kestrune-status-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_status_bench.py" "$work" --files "$files" --file-kb "$file_kb" \
    --mods "$mods" --steps "$steps"
cli_args=(--home "$work/program" --script "$work/forum/YaBB.pl")

# Each mod's change as a diff, made before any is installed; then every other mod goes in.
for ((m = 0; m < mods; m++)); do
    name=$(printf 'mod%02d' "$m")
    "$cli" "${cli_args[@]}" install --dry-run --diff "$name.mod" >"$work/$name.diff" 2>/dev/null
done
for ((m = 0; m < mods; m += 2)); do
    "$cli" "${cli_args[@]}" install "$(printf 'mod%02d' "$m").mod" >/dev/null
done

# Both tools must see the same thing: the installed half reverses cleanly, the rest does not.
"$cli" "${cli_args[@]}" status --json >"$work/status.json" ||
    { echo "status did not exit 0" >&2; exit 1; }
installed=$(grep -c '"state": "installed"' "$work/status.json")
reversible=0
for ((m = 0; m < mods; m++)); do
    if (cd "$work/forum" && patch -p1 --dry-run -R --force --silent \
        -i "$work/$(printf 'mod%02d' "$m").diff" >/dev/null 2>&1); then
        reversible=$((reversible + 1))
    fi
done
echo "status: $installed of $mods installed; patch -R --dry-run applies for $reversible"
[ "$installed" -eq $(((mods + 1) / 2)) ] && [ "$reversible" -eq "$installed" ] ||
    { echo "the two disagree" >&2; exit 1; }

status_once() { "$cli" "${cli_args[@]}" status >/dev/null; }
patch_once() {
    for ((m = 0; m < mods; m++)); do
        (cd "$work/forum" && patch -p1 --dry-run -R --force --silent \
            -i "$work/$(printf 'mod%02d' "$m").diff" >/dev/null 2>&1) || true
    done
}
cat_once() { cat "$work"/forum/Sources/*.pl >/dev/null; }

seconds() {
    local start=$EPOCHREALTIME
    "$@"
    awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", e - s }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cat_once  # the files in the page cache for everyone
: >"$work/status.txt"
: >"$work/patch.txt"
: >"$work/cat.txt"
for ((i = 0; i < runs; i++)); do
    seconds status_once >>"$work/status.txt"
    seconds patch_once >>"$work/patch.txt"
    seconds cat_once >>"$work/cat.txt"
done

s=$(median <"$work/status.txt")
p=$(median <"$work/patch.txt")
c=$(median <"$work/cat.txt")
printf 'forum: %d scripts of about %d KB; %d mods of %d steps; median of %d runs\n' "$files" \
    "$file_kb" "$mods" "$steps" "$runs"
printf '%-36s %8s s\n' "kestrune-cli status" "$s" "patch -p1 --dry-run -R, each mod" "$p" \
    "cat of every script" "$c"
awk -v s="$s" -v p="$p" -v c="$c" 'BEGIN {
    printf "ratio status / patch: %.2f; status / cat: %.1f\n", s / p, s / c
}'
