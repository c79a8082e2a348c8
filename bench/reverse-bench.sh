#!/usr/bin/env bash
# miravesk-recode -r on one line of 100 MB of Latin text (the sample of bench_reverse recoded with
# each scheme named, repeated): processor time and peak resident memory, dictionaries included.
# Usage: reverse-bench.sh PROGRAM [MEGABYTES] [SCHEME...]   (tools/bench.sh runs it)
# The schemes are icao-9303 and wikipedia (one with context rules) unless named.
set -euo pipefail
program=$1
megabytes=${2:-100}
shift $(($# < 2 ? $# : 2))
schemes=("$@")
((${#schemes[@]})) || schemes=(icao-9303 wikipedia)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/miravesk-reverse-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

for scheme in "${schemes[@]}"; do
    "$program" -s "$scheme" "$root/bench/data/reverse-sample.txt" | tr '\n' ' ' >"$work/piece.txt"
    text=$work/line.txt
    : >"$text"
    while (($(stat -c %s "$text") < megabytes * 1000 * 1000)); do
        cat "$work/piece.txt" "$work/piece.txt" "$work/piece.txt" "$work/piece.txt" >>"$text"
    done
    size=$(stat -c %s "$text")
    /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$program" -r -s "$scheme" "$text" >/dev/null
    read -r user kernel peak <"$work/time.txt"
    awk -v size="$size" -v user="$user" -v kernel="$kernel" -v peak="$peak" -v scheme="$scheme" 'BEGIN {
        cpu = user + kernel
        printf "one line of %.0f MB read back with %s: %.2f s of processor time (%.0f MB/s), peak resident memory %.1f MiB\n",
            size / 1e6, scheme, cpu, size / 1e6 / cpu, peak / 1024
    }'
done
