# Sourced by the benchmark scripts: one timed run and the median of a column. Needs $work set.

# One run: prints "wall-seconds cpu-seconds peak-kilobytes". The wall time is taken by bash
# around /usr/bin/time, whose own start costs every tool the same; CPU is user + system time
# and the memory the peak resident set, both from /usr/bin/time.
measure() {
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" '{ printf "%.4f %.2f %d\n", e - s, $1 + $2, $3 }' "$work/usage"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { cut -d' ' -f"$1" "$2" | median; }
