#!/usr/bin/env bash
# Renders the application icon res/icons/brisvale.svg into the PNG sizes the
# desktop's icon theme and the window icon use (res/icons/<size>/brisvale.png).
# The PNGs are checked in, so a build needs no SVG renderer; run this after
# changing the SVG (it needs rsvg-convert, Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../res/icons"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert -w "$size" -h "$size" brisvale.svg -o "$size/brisvale.png"
done
