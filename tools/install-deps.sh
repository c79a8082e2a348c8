#!/usr/bin/env bash
# Installs the Debian 12 packages of one group, with apt-get, only those that are missing:
#
#   tools/install-deps.sh run     # building and running the program (tools/run.sh)
#   tools/install-deps.sh test    # the run group and the tests, fuzzers and benchmarks
#   tools/install-deps.sh package # the run group and what building the Debian package needs
#
# Packages already present are left alone, so a second run costs only a dpkg query. Without
# root and without sudo, it names the missing packages and the command that installs them.
set -euo pipefail

# Building and running the program.
run_packages=(
    g++ cmake ninja-build pkg-config libuchardet-dev
    libhunspell-dev hunspell-ru hunspell-en-us
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    qt6-translations-l10n qt6-l10n-tools
    fonts-dejavu-core
)

# Tests, the formatting check, fuzzers and benchmarks, on top of the run group.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
    clang libclang-rt-14-dev clang-format git
    xvfb xauth fortunes-ru xclip
    desktop-file-utils appstream
    manpages-ru icu-devtools hyperfine time ccache
)

# Building the Debian package (dependencies from the binaries) and checking it and what it installs.
package_packages=(
    dpkg-dev file desktop-file-utils appstream lintian
)

group=${1:-test}
case $group in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
*)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null; then
    echo "Not a Debian system: make sure these (Debian 12 names) are installed: ${packages[*]}" >&2
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing packages: ${missing[*]}; install them as root with:" \
            "apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
