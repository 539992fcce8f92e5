#!/usr/bin/env bash
# Sets up, builds (Release) and starts Brisvale from the build folder. On the
# first start it writes a demo Money agenda, imports it into the program's
# database and points the settings at it, so the program opens on data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
bin="$build/bin"
agenda="$build/demo/Agenda.001"

"$root/scripts/setup.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)")

if [ ! -f "$bin/Brisvale.ini" ]; then
    if [ ! -f "$agenda/Agenda.ini" ]; then
        "$bin/brisvale-cli" demo "$agenda"
    fi
    "$bin/brisvale-cli" import "$bin/Brisvale.mdb" "$agenda"
    printf '[Adresare]\nAgenda=%s/\n' "$agenda" > "$bin/Brisvale.ini"
fi
exec "$bin/brisvale"
