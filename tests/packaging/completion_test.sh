#!/usr/bin/env bash
# Completes kestrune-cli lines as bash would hand them to the completion function, and checks
# the replies: commands, the options of the command on the line, and mod names (with spaces and
# quotes) of the folder that --home, --script and --folder on the line select.
# Usage: completion_test.sh COMPLETION_FILE KESTRUNE_CLI DEMO_FOLDER
set -u
completion=$1 cli=$2 demo=$3
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "missing $framework (Debian package bash-completion)"; exit 1; }
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Mods/A first folder" "$home/Mods/YaBB 2.1"
for mod in "Board motto.mod" "Post counter.mod" "Ann's box.mod"; do
    cp "$demo/Mods/YaBB 2.1/Board motto.mod" "$home/Mods/YaBB 2.1/$mod"
done
cp "$demo/Mods/YaBB 2.1/Post counter.mod" "$home/Mods/A first folder/Poll.mod"
script="$demo/forum/cgi-bin/yabb/YaBB.pl"

# Readline quotes file names when it inserts them; the test notes that the replies asked for it.
compopt() {
    [[ " $* " == *" -o filenames "* ]] && filenames=yes
    return 0
}

# Words as bash splits the line (a "=" is a word of its own), "|" between them; the last one is
# being completed. Prints the replies sorted, "|" between them, and "(quoted)" when they are
# file names for readline to quote.
complete_words() {
    IFS='|' read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *"|" ]] && COMP_WORDS+=("")  # read drops an empty last field
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=""
    local word previous=""
    for word in "${COMP_WORDS[@]}"; do
        if [[ -n $COMP_LINE && $word != "=" && $previous != "=" ]]; then
            COMP_LINE+=" "
        fi
        COMP_LINE+=$word
        previous=$word
    done
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    filenames=no
    _kestrune_cli kestrune-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
    local sorted
    sorted=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
    [[ $filenames == yes ]] && sorted+=" (quoted)"
    printf '%s' "$sorted"
}

failures=0
check() {
    local words=$1 expected=$2 actual
    actual=$(complete_words "$words")
    if [[ $actual != "$expected" ]]; then
        printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$words" "$expected" "$actual"
        failures=$((failures + 1))
    fi
}

c=$cli
# Words typed                                                   Replies expected
check "$c|"                                                     "add|apply|clear-log|info|install|list|mark|plan|show|status|uninstall|unmark|upgrade"
check "$c|un"                                                   "uninstall|unmark"
check "$c|--"                                                   "--folder|--help|--home|--script|--version"
check "$c|install|--d"                                          "--diff|--dry-run"
check "$c|status|--"                                            "--folder|--help|--home|--json|--no-linebreak-check|--script|--verbose|--version"
check "$c|mark|--d"                                             ""
# Mod names come from the folder the line selects, with spaces and quotes intact.
check "$c|--home|$home|--folder|\"YaBB 2.1\"|install|"         "Ann's box.mod|Board motto.mod|Post counter.mod (quoted)"
check "$c|--home|$home|--folder|YaBB\\ 2.1|info|\"Board m"      "Board motto.mod (quoted)"
check "$c|--home|$home|--folder|'YaBB 2.1'|show|Ann\\'"         "Ann's box.mod (quoted)"
check "$c|--home|=|$home|--folder|=|\"YaBB 2.1\"|plan|-Po"      "-Post counter.mod (quoted)"
check "$c|--home|$home|--folder|\"YaBB 2.1\"|plan|B"            "+Board motto.mod|-Board motto.mod (quoted)"
# Without --folder the first folder is listed; --script selects the folder of its version.
check "$c|--home|$home|install|Po"                              "Poll.mod (quoted)"
check "$c|--home|$home|--script|$script|install|Po"             "Post counter.mod (quoted)"
check "$c|status|--home|$home|--folder|\"YaBB 2.1\"|B"          "Board motto.mod (quoted)"
check "$c|--home|$home|--folder|"                               "A first folder|YaBB 2.1 (quoted)"

if ((failures > 0)); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "all completion cases passed"
