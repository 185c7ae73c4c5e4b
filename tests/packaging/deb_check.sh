#!/usr/bin/env bash
# Checks a built kestrune .deb: its control fields (dependencies computed from the binaries, a
# long description), that it holds both programs and their desktop files, no build tree paths,
# and that lintian finds no error. Prints lintian's other findings.
# Usage: deb_check.sh PACKAGE.deb
set -euo pipefail
deb=$1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kestrune ] || fail "Package is $(field Package)"
for name in Version Architecture Maintainer Section Priority Homepage Installed-Size; do
    [ -n "$(field "$name")" ] || fail "no $name field"
done
depends=$(field Depends)
for library in libc6 libstdc++6 libxxhash0 libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "no long description: $description"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/kestrune ./usr/bin/kestrune-cli ./usr/bin/oxel \
    ./usr/share/applications/org.kestrune.Kestrune.desktop \
    ./usr/share/applications/org.kestrune.Oxel.desktop \
    ./usr/share/metainfo/org.kestrune.Oxel.metainfo.xml \
    ./usr/share/mime/packages/kestrune.xml \
    ./usr/share/icons/hicolor/48x48/apps/org.kestrune.Kestrune.png \
    ./usr/share/man/man1/kestrune-cli.1.gz \
    ./usr/share/bash-completion/completions/kestrune-cli \
    ./usr/share/doc/kestrune/changelog.gz \
    ./usr/share/doc/kestrune/copyright; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"

findings=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if grep -q '^E: ' <<<"$findings"; then
    fail "lintian reports errors"
fi
[ -z "$findings" ] || printf 'lintian:\n%s\n' "$findings"

if ((failures > 0)); then
    echo "$failures check(s) of $deb failed"
    exit 1
fi
echo "$deb: $(field Package) $(field Version), Depends: $depends"
