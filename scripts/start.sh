#!/usr/bin/env bash
# Sets up, builds (Release) and starts Brisvale from the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISVALE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
exec "$build/bin/brisvale"
