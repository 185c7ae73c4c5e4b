# Sourced by the benchmark scripts: one timed run and the median of a column. Needs $work set.

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }

# The CPU time (user + system, in seconds) of the shell's ended children so far, to the
# millisecond, from bash's `times` (/usr/bin/time rounds it to hundredths, too coarse for runs
# of a few hundredths). `times` runs in this shell, not in a subshell that has no children.
children_cpu() {
    times >"$work/times"
    awk 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.4f\n", u[1] * 60 + u[2] + s[1] * 60 + s[2]
    }' "$work/times"
}

# One run: prints "wall-seconds cpu-seconds peak-kilobytes". The wall time is taken by bash
# around /usr/bin/time, whose own start costs every tool the same; the CPU time is that of
# /usr/bin/time and the tool (the former a millisecond or less); the memory the tool's peak
# resident set, from /usr/bin/time. The tool's output is discarded.
measure() {
    local start end
    children_cpu >"$work/cpu-before"
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/usage" "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    children_cpu >"$work/cpu-after"
    awk -v s="$start" -v e="$end" -v c0="$(cat "$work/cpu-before")" \
        -v c1="$(cat "$work/cpu-after")" '{ printf "%.4f %.4f %d\n", e - s, c1 - c0, $1 }' \
        "$work/usage"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { cut -d' ' -f"$1" "$2" | median; }
