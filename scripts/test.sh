#!/usr/bin/env bash
# Sets up, builds (Debug, warnings as errors, AddressSanitizer and
# UndefinedBehaviorSanitizer; BRISVALE_SANITIZE=OFF or BRISVALE_WERROR=OFF in
# the environment leave them out) and runs every test. GUI tests run on Qt's
# offscreen platform, so no display is needed. A sanitizer report ends the
# test that meets it, with its stack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
cd "$root"
cmake --preset debug -DBRISVALE_SANITIZE="${BRISVALE_SANITIZE:-ON}" -DBRISVALE_WERROR="${BRISVALE_WERROR:-ON}" >/dev/null
cmake --build --preset debug -j"$(nproc)"
ctest --preset debug -j"$(nproc)" "$@"
