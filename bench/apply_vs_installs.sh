#!/usr/bin/env bash
# Times one transaction against the same mods installed one by one, side by side, pair by pair:
# `kestrune-cli apply +bench.mod +small.mod` against `install bench.mod` then `install small.mod`,
# each on a fresh copy of the generated forum (the large mod of cli_vs_patch.sh and a one-step
# mod of the main script). Both sides must leave the same forum and install.log.
#
#   bench/apply_vs_installs.sh build/program/kestrune-cli
#   RUNS=15 FILES=40 FILE_KB=120 STEPS=300 bench/apply_vs_installs.sh build/program/kestrune-cli
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "$1")
runs=${RUNS:-11}
files=${FILES:-40}
file_kb=${FILE_KB:-120}
steps=${STEPS:-300}

[ -x "$cli" ] || { echo "no kestrune-cli at $cli" >&2; exit 2; }

work=$(mktemp -d /tmp/kestrune-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_cli_bench.py" "$work/template" --files "$files" --file-kb "$file_kb" \
    --steps "$steps"
printf '%s\r\n' '<id>' 'Language loader' '</id>' '<version>' '1.0' '</version>' \
    '<edit file>' 'YaBB.pl' '</edit file>' '<search for>' '&Dispatch($action);' '</search for>' \
    '<add before>' '&LoadLanguage($language);' '</add before>' \
    >"$work/template/program/Mods/YaBB 2.1/small.mod"

# shellcheck source=bench/measure.sh
source "$here/measure.sh"

for ((i = 0; i < runs; i++)); do
    cp -a "$work/template" "$work/apply-$i"
    cp -a "$work/template" "$work/installs-$i"
done
sync
: >"$work/apply.txt"
: >"$work/installs.txt"
for ((i = 0; i < runs; i++)); do
    for which in $([ $((i % 2)) = 0 ] && echo "apply installs" || echo "installs apply"); do
        at=(--home "$work/$which-$i/program" --script "$work/$which-$i/forum/YaBB.pl")
        sync
        if [ "$which" = apply ]; then
            measure "$cli" "${at[@]}" apply +bench.mod +small.mod >>"$work/apply.txt"
        else
            measure bash -c '"$0" "$@" install bench.mod && "$0" "$@" install small.mod' \
                "$cli" "${at[@]}" >>"$work/installs.txt"
        fi
    done
done
diff -r "$work/apply-0" "$work/installs-0" >/dev/null ||
    { echo "apply and the installs one by one left different files" >&2; exit 1; }

printf 'forum: %d files; mods: %d steps + 1 step; median of %d runs each\n' "$files" "$steps" "$runs"
printf '%-22s %10s %10s %10s\n' "" "wall s" "cpu s" "peak KB"
for which in apply installs; do
    printf '%-22s %10s %10s %10s\n' "$([ "$which" = apply ] && echo "apply +A +B" || echo "install A; install B")" \
        "$(column 1 "$work/$which.txt")" "$(column 2 "$work/$which.txt")" "$(column 3 "$work/$which.txt")"
done
awk -v a="$(column 1 "$work/apply.txt")" -v b="$(column 1 "$work/installs.txt")" \
    'BEGIN { printf "wall time ratio apply / installs: %.2f\n", a / b }'
