#!/usr/bin/env bash
# Builds the Debian package build/package/brisvale_<version>_<arch>.deb: the
# Release build of scripts/start.sh (build/release), installed into /usr and
# packed by CPack, with its dependencies found by dpkg-shlibdeps. Install it
# with `apt-get install ./build/package/brisvale_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
cpack --config build/release/CPackConfig.cmake
ls -l build/package/*.deb
