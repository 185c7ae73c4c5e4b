# Sourced by the benchmark scripts: one timed run and the median of a column. Needs $work set.

# One run: prints "wall-seconds cpu-seconds peak-kilobytes". The times come from the kernel's
# accounting of the child (getrusage), to the microsecond: /usr/bin/time rounds CPU time to
# hundredths, too coarse for runs of a few hundredths. The memory is the child's peak resident
# set. The command's output is discarded.
measure() {
    python3 -c '
import resource, subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
wall = time.perf_counter() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{wall:.4f} {usage.ru_utime + usage.ru_stime:.4f} {usage.ru_maxrss}")
' "$@"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { cut -d' ' -f"$1" "$2" | median; }
