#!/usr/bin/env bash
# The installed kestrune-cli, in a bin folder its user can't write to, run with nothing but HOME
# and PATH: it keeps kestrune.ini in ~/.config/kestrune/ and install.log and Mods/ in
# ~/.local/share/kestrune/, writes nothing beside itself, and --help names those folders.
# As root the commands run as nobody, for whom the tree's bin folder is not writable.
# Usage: installed_layout_test.sh DESTDIR DEMO_FOLDER
set -euo pipefail
dest=$1 demo=$2
bin="$dest/usr/bin"
home=$(mktemp -d)
trap 'chmod -R u+w "$bin" 2>/dev/null; rm -rf "$home"' EXIT
chmod 755 "$home"

data="$home/.local/share/kestrune"
mkdir -p "$data/Mods/YaBB 2.1" "$home/forum"
cp "$demo/Mods/YaBB 2.1/Board motto.mod" "$data/Mods/YaBB 2.1/"
cp -r "$demo/forum/cgi-bin/yabb/." "$home/forum/"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # The build folder may lie where nobody can't enter (a clone in /root): a root-owned copy of
    # the installed programs that nobody can run but not write.
    copy=$(mktemp -d)
    chmod 755 "$copy"
    cp -a "$bin" "$copy/bin"
    bin="$copy/bin"
    trap 'chmod -R u+w "$dest/usr/bin" 2>/dev/null; rm -rf "$home" "$copy"' EXIT
else
    chmod a-w "$bin"
fi
before=$(ls -A "$bin")
cli() {
    env -i HOME="$home" PATH=/usr/bin:/bin "${as_user[@]}" "$bin/kestrune-cli" "$@"
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cli --script "$home/forum/YaBB.pl" mark "Board motto.mod" || fail "mark exited with $?"
[ -f "$home/.config/kestrune/kestrune.ini" ] || fail "no kestrune.ini in $home/.config/kestrune/"
grep -qF 'YaBB 2.1\Board motto.mod' "$data/install.log" 2>/dev/null ||
    fail "the mark is not in $data/install.log"
[ "$(ls -A "$bin")" = "$before" ] || fail "files were written beside the program: $(ls -A "$bin")"

listed=$(cli list) || fail "list exited with $?"
grep -qF '[x] Board motto.mod' <<<"$listed" || fail "list does not show the mod of $data/Mods: $listed"

help=$(cli --help) || fail "--help exited with $?"
for folder in "$home/.config/kestrune" "$data"; do
    grep -qF "$folder" <<<"$help" || fail "--help does not name $folder"
done

if ((failures > 0)); then
    echo "$failures check(s) of the installed layout failed"
    exit 1
fi
echo "the installed kestrune-cli keeps its files in the user's XDG folders"
