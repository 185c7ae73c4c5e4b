#!/usr/bin/env python3
"""Writes the data of bench/cli_vs_patch.sh: a program folder with one large mod, and a forum
of generated Perl-like scripts that the mod edits from top to bottom.

    make_cli_bench.py OUT [--files 60] [--file-kb 120] [--steps 1200]

OUT/program/Mods/YaBB 2.1/bench.mod, OUT/forum/YaBB.pl, OUT/forum/Sources/ModuleNN.pl.
Half of the scripts have CR LF line breaks and half LF, as forums mix them."""
import argparse
import os

CRLF = "\r\n"


def script_lines(index, target_bytes):
    """Lines of one generated script, every one unique, until the size is reached."""
    lines = [f"# Module{index:02d}.pl: generated for the kestrune-cli benchmark", ""]
    size = sum(len(l) + 2 for l in lines)
    n = 0
    while size < target_bytes:
        block = [
            f"sub module{index:02d}_routine{n} {{",
            f"\tmy ($board, $thread, $page) = @_;  # routine {n} of module {index}",
            f"\tmy $limit{n} = $settings{{'limit_{n}'}} || {n % 97 + 3};",
            f"\tforeach my $entry (&LoadEntries($board, 'm{index}r{n}')) {{",
            f"\t\tnext unless $entry->{{'visible'}} && $entry->{{'page'}} == $page;",
            f"\t\t&PrintEntry($entry, $limit{n});",
            "\t}",
            f"\treturn $thread + {n};",
            "}",
            "",
        ]
        lines += block
        size += sum(len(l) + 2 for l in block)
        n += 1
    lines.append("1;")
    return lines, n


def write_main_script(forum, files):
    """The forum's YaBB.pl, requiring Sources/Module00.pl and on; makes the folders."""
    os.makedirs(os.path.join(forum, "Sources"), exist_ok=True)
    main_script = ["#!/usr/bin/perl --", "$YaBBversion = 'YaBB 2.1';", ""]
    main_script += [f'require "Sources/Module{i:02d}.pl";' for i in range(files)]
    main_script += ["", "&Dispatch($action);", "exit;"]
    with open(os.path.join(forum, "YaBB.pl"), "wb") as f:
        f.write((CRLF.join(main_script) + CRLF).encode())


def write_script(forum, index, file_kb):
    """Writes Sources/ModuleNN.pl (CR LF for even NN, LF for odd); gives its name and how many
    routines it has."""
    lines, routines = script_lines(index, file_kb * 1024)
    break_ = CRLF if index % 2 == 0 else "\n"
    name = f"Sources/Module{index:02d}.pl"
    with open(os.path.join(forum, name), "wb") as f:
        f.write((break_.join(lines) + break_).encode())
    return name, routines


def bench_folders(files, file_kb, **more):
    """Reads OUT, --files, --file-kb and the given further whole-number options; writes the main
    script and makes the mod folder. Gives the arguments, the forum folder and the mod folder."""
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--files", type=int, default=files)
    parser.add_argument("--file-kb", type=int, default=file_kb)
    for name, default in more.items():
        parser.add_argument("--" + name, type=int, default=default)
    args = parser.parse_args()

    forum = os.path.join(args.out, "forum")
    mods = os.path.join(args.out, "program", "Mods", "YaBB 2.1")
    write_main_script(forum, args.files)
    os.makedirs(mods, exist_ok=True)
    return args, forum, mods


def main():
    args, forum, mods = bench_folders(60, 120, steps=1200)

    mod = ["<id>", "Benchmark", "</id>", "", "<version>", "1.0", "</version>", "",
           "<mod info>", "Touches every routine it can reach.", "</mod info>", "",
           "<author>", "bench", "</author>", "", "<homepage>", "", "</homepage>", ""]
    steps_per_file = -(-args.steps // args.files)
    made = 0
    for i in range(args.files):
        name, routines = write_script(forum, i, args.file_kb)

        mod += ["<edit file>", name, "</edit file>", ""]
        count = min(steps_per_file, args.steps - made, routines)
        for k in range(count):
            n = k * routines // count  # spread over the file, in file order
            kind = k % 3
            if kind == 0:  # a two-line replace
                search = [f"\tmy $limit{n} = $settings{{'limit_{n}'}} || {n % 97 + 3};",
                          f"\tforeach my $entry (&LoadEntries($board, 'm{i}r{n}')) {{"]
                action = [f"\tmy $limit{n} = $settings{{'limit_{n}'}} || {n % 97 + 5};",
                          f"\tforeach my $entry (&LoadEntriesSorted($board, 'm{i}r{n}')) {{"]
                tag = "replace"
            elif kind == 1:
                search = [f"\treturn $thread + {n};"]
                action = [f"\t&CountView($thread);  # bench {i}/{n}"]
                tag = "add before"
            else:
                search = [f"sub module{i:02d}_routine{n} {{"]
                action = [f"\t# routine {n} is watched by the benchmark mod"]
                tag = "add after"
            mod += ["<search for>"] + search + ["</search for>",
                    f"<{tag}>"] + action + [f"</{tag}>", ""]
            made += 1
    with open(os.path.join(mods, "bench.mod"), "wb") as f:
        f.write(CRLF.join(mod).encode())
    print(f"{args.files} files of about {args.file_kb} KB, {made} steps")


if __name__ == "__main__":
    main()
