#!/usr/bin/env bash
# Pictures of the program on the demo agenda, without a display: the main
# window by days, weeks and months, the legend and the dialogs, written to
# docs/screenshots (or the folder given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
out="${1:-$root/docs/screenshots}"
work="$build/screenshots"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISVALE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target brisvale-cli brisvale_screenshots

rm -rf "$work"
mkdir -p "$work/program"
"$build/bin/brisvale-cli" demo "$work/Agenda.001" --seed 7 >/dev/null
"$build/bin/brisvale-cli" init "$work/program/Brisvale.mdb"
"$build/bin/brisvale-cli" import "$work/program/Brisvale.mdb" "$work/Agenda.001"
QT_QPA_PLATFORM=offscreen "$build/tools/brisvale_screenshots" "$out" "$work/program" "$work/Agenda.001/"
