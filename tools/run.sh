#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/install-deps.sh" run
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMIRAVESK_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target miravesk
exec "$root/build/release/app/miravesk" "$@"
