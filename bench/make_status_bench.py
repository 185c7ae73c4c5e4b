#!/usr/bin/env python3
"""Writes the data of bench/status_vs_patch.sh: a forum of generated Perl-like scripts of a real
forum's size and a mod folder of MODS mods, each editing lines of its own in FILES_PER_MOD
scripts that other mods edit too.

    make_status_bench.py OUT [--files 40] [--file-kb 100] [--mods 20] [--steps 12]

OUT/program/Mods/YaBB 2.1/modNN.mod, OUT/forum/YaBB.pl, OUT/forum/Sources/ModuleNN.pl."""
import os

from make_cli_bench import CRLF, bench_folders, write_script

FILES_PER_MOD = 4


def main():
    args, forum, mods = bench_folders(40, 100, mods=20, steps=12)

    routines = None
    for i in range(args.files):
        _, routines = write_script(forum, i, args.file_kb)

    for m in range(args.mods):
        mod = ["<id>", f"Mod {m:02d}", "</id>", "", "<version>", "1.0", "</version>", ""]
        for j in range(FILES_PER_MOD):
            i = (m * 3 + j * 7) % args.files
            mod += ["<edit file>", f"Sources/Module{i:02d}.pl", "</edit file>", ""]
            for k in range(args.steps // FILES_PER_MOD):
                # Routine numbers that are m modulo the mod count: no two mods share a line.
                n = (k * (routines // args.steps) // args.mods) * args.mods + m
                kind = (k + m) % 3
                if kind == 0:
                    search = [f"\treturn $thread + {n};"]
                    action = [f"\treturn $thread + {n} + {m};"]
                    tag = "replace"
                elif kind == 1:
                    search = [f"\treturn $thread + {n};"]
                    action = [f"\t&CountView($thread);  # mod {m}"]
                    tag = "add before"
                else:
                    search = [f"sub module{i:02d}_routine{n} {{"]
                    action = [f"\t# routine {n} is watched by mod {m}"]
                    tag = "add after"
                mod += ["<search for>"] + search + ["</search for>",
                        f"<{tag}>"] + action + [f"</{tag}>", ""]
        with open(os.path.join(mods, f"mod{m:02d}.mod"), "wb") as f:
            f.write(CRLF.join(mod).encode())
    print(f"{args.files} files of about {args.file_kb} KB, {args.mods} mods of "
          f"{args.steps // FILES_PER_MOD * FILES_PER_MOD} steps")


if __name__ == "__main__":
    main()
