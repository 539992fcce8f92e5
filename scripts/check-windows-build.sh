#!/usr/bin/env bash
# Compiles every source of the core (src/ without the ui/ folders, the tests
# and app/main.cpp) for Windows with Debian's mingw-w64 cross compiler, and
# reports which fail. Nothing is linked or run: SQLite's header is taken from
# the system for compiling only. Not part of CI; run it after touching code
# that differs between operating systems (common/Files, common/System).
#
#   scripts/check-windows-build.sh [-v] [SOURCE...]
#
# -v shows every failure and warning in full; SOURCEs (paths under src/, such as
# common/Files.cpp) limit the run to them.
#
# Exit status: 0 when every source compiles, 1 when one does not, 2 when the
# compiler cannot be had.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
compiler=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
verbose=0
if [[ ${1:-} == -v ]]; then
    verbose=1
    shift
fi

if ! command -v "$compiler" >/dev/null; then
    echo "Installing the mingw-w64 cross compiler (g++-mingw-w64-x86-64-posix)..." >&2
    if [[ $(id -u) -eq 0 ]]; then
        apt-get install -y g++-mingw-w64-x86-64-posix >&2
    elif command -v sudo >/dev/null; then
        sudo apt-get install -y g++-mingw-w64-x86-64-posix >&2
    fi
    command -v "$compiler" >/dev/null || { echo "No $compiler." >&2; exit 2; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only sqlite3.h itself: the system's include folder would also offer the
# POSIX headers, which Windows lacks.
sqlite_header=$(echo '#include <sqlite3.h>' | cpp -H -o /dev/null 2>&1 | awk '/sqlite3\.h$/ {print $2; exit}')
[[ -n $sqlite_header ]] || { echo "No sqlite3.h on this system (apt-get install libsqlite3-dev)." >&2; exit 2; }
mkdir -p "$work/include/db"
cp "$sqlite_header" "$work/include/"

# The header the build generates from the schema.
awk -v schema="$root/src/db/schema.sql" '{
    at = index($0, "@BRISVALE_SCHEMA_SQL@")
    if (at == 0) { print; next }
    printf "%s", substr($0, 1, at - 1)
    while ((getline line < schema) > 0) print line
    print substr($0, at + length("@BRISVALE_SCHEMA_SQL@"))
}' "$root/src/db/SchemaSql.h.in" >"$work/include/db/SchemaSql.h"

version=$(sed -n 's/^project(Brisvale VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
flags=(-std=c++20 -c -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
       -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough
       "-DBRISVALE_VERSION=\"$version\"" -I"$root/src" -isystem "$work/include")

if [[ $# -gt 0 ]]; then
    sources=("$@")
else
    mapfile -t sources < <(cd "$root/src" && find . -name '*.cpp' ! -path '*/ui/*' ! -name '*Test.cpp' \
        ! -path './app/main.cpp' | sed 's|^\./||' | sort)
fi

failed=()
for source in "${sources[@]}"; do
    log="$work/${source//\//_}.log"
    if "$compiler" "${flags[@]}" "$root/src/$source" -o "$work/object.o" >"$log" 2>&1; then
        printf '  ok    %s\n' "$source"
        [[ $verbose -eq 1 ]] && cat "$log"
    else
        printf '  FAIL  %s\n' "$source"
        failed+=("$source")
        if [[ $verbose -eq 1 ]]; then
            cat "$log"
        else
            grep -m 3 'error' "$log" | sed 's/^/          /'
        fi
    fi
done

echo "$((${#sources[@]} - ${#failed[@]})) of ${#sources[@]} core sources compile for Windows."
[[ ${#failed[@]} -eq 0 ]]
