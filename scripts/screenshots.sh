#!/usr/bin/env bash
# Pictures of the program on the demo agenda, without a display: the main
# window by days, weeks and months, the weekly table under a reserve, the
# exported graph page, the detail view, the legend and the dialogs, written
# to docs/screenshots (or the folder given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
out="${1:-$root/docs/screenshots}"
work="$build/screenshots"

"$root/scripts/setup.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)" --target brisvale-cli brisvale_screenshots)

rm -rf "$work"
mkdir -p "$work/program"
"$build/bin/brisvale-cli" demo "$work/Agenda.001" --seed 7 >/dev/null
"$build/bin/brisvale-cli" init "$work/program/Brisvale.mdb"
"$build/bin/brisvale-cli" import "$work/program/Brisvale.mdb" "$work/Agenda.001"
# A few own expected items this month, for the detail view's own list.
month=$(date +%Y-%m)
own() { "$build/bin/brisvale-cli" own "$work/program/Brisvale.mdb" add "$@" >/dev/null; }
own --income --amount "185 000" --date "$month-05" --customer "Stavby Morava a.s." --job "Z-114" \
    --description "Záloha na střechu haly"
own --income --amount "42 350,50" --date "$month-12" --customer "Městský úřad Blansko" --centre "BRNO" \
    --activity "SERVIS"
own --income --amount "9 800" --date "$month-21" --customer "Novák Jan" --description "Splátka půjčky"
own --expense --amount "64 000" --date "$month-15" --customer "Finanční úřad" --description "Záloha na daň"
QT_QPA_PLATFORM=offscreen "$build/tools/brisvale_screenshots" "$out" "$work/program" "$work/Agenda.001/"
