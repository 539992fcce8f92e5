#!/usr/bin/env bash
# Installs a built tree (default build/debug, which scripts/test.sh builds)
# into a staging folder as the package would lay it down under /usr, and
# checks what desktops read from it: the .desktop entry with
# desktop-file-validate, the AppStream metadata with appstreamcli (no
# network), the icon in every size, the man pages and the bash completion.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
stage="$build/staging"

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"
id=cz.tolmark.Brisvale

desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml"

missing=0
for file in bin/brisvale bin/brisvale-cli share/brisvale/Brisvale.html share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/brisvale.1.gz share/man/man1/brisvale-cli.1.gz share/bash-completion/completions/brisvale-cli \
    share/doc/brisvale/copyright share/doc/brisvale/changelog.gz; do
    [ -e "$usr/$file" ] || { echo "missing: /usr/$file"; missing=1; }
done
for size in 16 22 24 32 48 64 128 256; do
    [ -e "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "missing: icon $size"; missing=1; }
done
# Nothing the program writes belongs in /usr.
if find "$usr" -name '*.mdb' -o -name '*.ini' | grep -q .; then
    echo "a database or settings file is installed"
    missing=1
fi
for page in brisvale brisvale-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page.1: $warnings"; missing=1; }
done
bash -n "$usr/share/bash-completion/completions/brisvale-cli"
[ "$missing" -eq 0 ]
echo "install check: the desktop entry, the AppStream data, the icons, the man pages and the completion are in place"
