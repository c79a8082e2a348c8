#!/usr/bin/env bash
# The batch program against its peers on real Russian text, whole processes as a user runs them:
#   1. one hyperfine run: miravesk-recode, ICU's uconv with the Russian-Latin/BGN transliterator,
#      and cat (the floor: reading the file and writing it out unchanged);
#   2. the peak resident memory of miravesk-recode on 1 GiB streamed through a pipe.
# The text is made from Debian's manpages-ru and fortunes-ru (installed by tools/install-deps.sh).
# Usage: batch-bench.sh PROGRAM [MEGABYTES]   (tools/bench.sh runs it)
set -euo pipefail
program=$1
megabytes=${2:-16}
work=$(mktemp -d "${TMPDIR:-/tmp}/miravesk-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # the built-in scheme, whatever the user saved

# Real Russian text: the fortunes, then the manual pages, repeated to the size asked for.
source=$work/source.txt
cat /usr/share/games/fortunes/ru/*.u8 >"$source"
find /usr/share/man/ru -name '*.gz' -print0 | sort -z | xargs -0 zcat -f >>"$source"
text=$work/russian.txt
while (($(stat -c %s "$text" 2>/dev/null || echo 0) < megabytes * 1024 * 1024)); do
    cat "$source" >>"$text"
done
size=$(stat -c %s "$text")
echo "== Text: $((size / 1024 / 1024)) MiB of Russian (fortunes-ru and manpages-ru), UTF-8"

echo "== Whole process: miravesk-recode, uconv -x Russian-Latin/BGN, cat"
hyperfine --warmup 1 --runs 5 --export-markdown "$work/times.md" \
    --command-name miravesk-recode "$program $text" \
    --command-name uconv "uconv -f UTF-8 -t UTF-8 -x Russian-Latin/BGN $text" \
    --command-name cat "cat $text"
cat "$work/times.md"

echo "== Peak resident memory on 1 GiB through a pipe"
repeats=$((1024 * 1024 * 1024 / size + 1))
bash -c "for ((i = 0; i < $repeats; ++i)); do cat '$text'; done" |
    /usr/bin/time -f '%M KiB peak resident, %e s elapsed' -o "$work/time.txt" "$program" >/dev/null
cat "$work/time.txt"
echo "(input: $((repeats * size / 1024 / 1024)) MiB)"
