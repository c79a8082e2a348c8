#!/usr/bin/env bash
# Installs what is missing, builds the program in Release for /usr and makes the Debian package
# build/package/miravesk_<version>_<arch>.deb with CPack. Its dependencies come from the built
# binaries (dpkg-shlibdeps).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/install-deps.sh" package
dir="$root/build/package"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DMIRAVESK_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/miravesk_*.deb
