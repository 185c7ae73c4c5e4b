#!/usr/bin/env python3
"""Writes the data of bench/from_changes_vs_diff.sh: a forum of generated Perl-like scripts,
an edited copy of it with changed regions spread over every file, and an empty program folder
for kestrune-cli.

    make_from_changes_bench.py OUT [--files 60] [--file-kb 120] [--regions 1000]

OUT/original/, OUT/edited/ (YaBB.pl and Sources/ModuleNN.pl), OUT/program/Mods/YaBB 2.1/.
Half of the scripts have CR LF line breaks and half LF. Many lines repeat ("}", "\t}", empty
lines, the same call in every routine), so searches need context to find their place."""
import argparse
import os

from make_cli_bench import write_main_script

CRLF = "\r\n"


def routine(index, n):
    return [
        f"sub module{index:02d}_routine{n} {{",
        "\tmy ($board, $thread, $page) = @_;",
        f"\tmy $limit = $settings{{'limit_{n % 7}'}} || 10;",
        "\tforeach my $entry (&LoadEntries($board)) {",
        "\t\tnext unless $entry->{'visible'};",
        "\t\t&PrintEntry($entry, $limit);",
        "\t}",
        f"\treturn $thread + {n};",
        "}",
        "",
    ]


def script(index, target_bytes):
    lines = [f"# Module{index:02d}.pl: generated for the --from-changes benchmark", ""]
    n = 0
    while sum(len(l) + 2 for l in lines) < target_bytes:
        lines += routine(index, n)
        n += 1
    lines.append("1;")
    return lines, n


def edit(lines, routines, count, index):
    """`count` changed regions spread over the routines, from the bottom up so that the line
    numbers of the routines above stay valid. Four shapes in turn."""
    out = list(lines)
    picks = sorted({k * routines // count for k in range(count)}, reverse=True)
    for k, n in enumerate(picks):
        top = 2 + n * 10  # first line of routine n
        shape = k % 4
        if shape == 0:  # lines added after a line that stands in every routine
            out[top + 6:top + 6] = [f"\t&CountView($thread);  # {index}/{n}"]
        elif shape == 1:  # a changed line that repeats in other routines
            out[top + 4] = "\t\tnext unless $entry->{'visible'} && !$entry->{'hidden'};"
        elif shape == 2:  # a removed line
            del out[top + 5]
        else:  # added lines that already stand above: becomes a replace with context
            out[top + 9:top + 9] = ["\t}", ""]
    return out, len(picks)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--files", type=int, default=60)
    parser.add_argument("--file-kb", type=int, default=120)
    parser.add_argument("--regions", type=int, default=1000)
    args = parser.parse_args()

    for side in ("original", "edited"):
        write_main_script(os.path.join(args.out, side), args.files)
    os.makedirs(os.path.join(args.out, "program", "Mods", "YaBB 2.1"), exist_ok=True)

    per_file = -(-args.regions // args.files)
    made = 0
    for i in range(args.files):
        lines, routines = script(i, args.file_kb * 1024)
        changed, count = edit(lines, routines, min(per_file, args.regions - made), i)
        made += count
        brk = CRLF if i % 2 == 0 else "\n"
        for side, text in (("original", lines), ("edited", changed)):
            with open(os.path.join(args.out, side, f"Sources/Module{i:02d}.pl"), "wb") as f:
                f.write((brk.join(text) + brk).encode())
    print(f"{args.files} files of about {args.file_kb} KB, {made} changed regions")


if __name__ == "__main__":
    main()
