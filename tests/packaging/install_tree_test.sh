#!/usr/bin/env bash
# Installs the build under /usr into DESTDIR and checks the tree: exactly the files a package
# holds (no test, benchmark or screenshot program), binaries without a build RPATH, man pages
# that render cleanly, icons of the sizes their folders say, and desktop entries, AppStream
# metadata and the MIME type that the freedesktop tools accept.
# Usage: install_tree_test.sh BUILD_DIR DESTDIR GUI(ON|OFF)
set -euo pipefail
build=$1 dest=$2 gui=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$dest.log" 2>&1 ||
    { cat "$dest.log"; exit 1; }
cd "$dest"

sizes=(16 22 24 32 48 64 128 256)
expected=(
    usr/bin/kestrune-cli
    usr/share/bash-completion/completions/kestrune-cli
    usr/share/doc/kestrune/changelog.gz
    usr/share/doc/kestrune/copyright
    usr/share/man/man1/kestrune-cli.1.gz
)
if [ "$gui" = ON ]; then
    expected+=(
        usr/bin/kestrune
        usr/bin/oxel
        usr/share/applications/org.kestrune.Kestrune.desktop
        usr/share/applications/org.kestrune.Oxel.desktop
        usr/share/metainfo/org.kestrune.Kestrune.metainfo.xml
        usr/share/metainfo/org.kestrune.Oxel.metainfo.xml
        usr/share/mime/packages/kestrune.xml
        usr/share/man/man1/kestrune.1.gz
        usr/share/man/man1/oxel.1.gz
        usr/share/bash-completion/completions/oxel
    )
    for size in "${sizes[@]}"; do
        for id in org.kestrune.Kestrune org.kestrune.Oxel; do
            expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
        done
    done
fi
diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(find . -type f -printf '%P\n' | LC_ALL=C sort) ||
    fail "the installed files differ from the list (< expected, > installed)"

for program in usr/bin/*; do
    [ -x "$program" ] || fail "$program is not executable"
    if readelf -d "$program" | grep -qE 'RPATH|RUNPATH'; then
        fail "$program keeps a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
    fi
done

for page in usr/share/man/man1/*.gz; do
    gzip -t "$page" || fail "$page is no gzip file"
    # The check lintian makes: groff's warnings while rendering the page.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
page=$(MANWIDTH=200 man -l usr/share/man/man1/kestrune-cli.1.gz 2>/dev/null)
grep -q 'XDG_DATA_HOME/kestrune/install.log' <<<"$page" ||
    fail "kestrune-cli(1) does not name the installed layout's install.log"

bash -n usr/share/bash-completion/completions/kestrune-cli || fail "the completion is no bash"
if [ "$gui" = ON ]; then
    bash -n usr/share/bash-completion/completions/oxel || fail "oxel's completion is no bash"
fi
head -1 usr/share/doc/kestrune/copyright | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"

if [ "$gui" = ON ]; then
    for entry in usr/share/applications/*.desktop; do
        out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $out"
        [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
    done
    grep -qx 'MimeType=text/x-yabb-mod;' usr/share/applications/org.kestrune.Oxel.desktop ||
        fail "Oxel's entry does not open the .mod type"
    grep -qx 'Exec=oxel %f' usr/share/applications/org.kestrune.Oxel.desktop ||
        fail "Oxel's entry does not pass the file"
    for info in usr/share/metainfo/*.xml; do
        out=$(appstreamcli validate --no-net "$info" 2>&1) || fail "appstreamcli validate $info: $out"
    done
    # update-mime-database refuses a package that is no valid shared-mime-info XML.
    mime=$(mktemp -d)
    mkdir "$mime/packages"
    cp usr/share/mime/packages/kestrune.xml "$mime/packages/"
    out=$(update-mime-database "$mime" 2>&1) || fail "update-mime-database: $out"
    grep -q '^text/x-yabb-mod$' "$mime/types" || fail "the MIME package does not define text/x-yabb-mod"
    rm -rf "$mime"
    for size in "${sizes[@]}"; do
        for icon in usr/share/icons/hicolor/${size}x${size}/apps/*.png; do
            file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
                fail "$icon: $(file -b "$icon")"
        done
    done
fi

if ((failures > 0)); then
    echo "$failures check(s) of the installed tree failed"
    exit 1
fi
echo "the installed tree under $dest is complete"
