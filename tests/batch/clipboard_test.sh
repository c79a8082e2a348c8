#!/usr/bin/env bash
# --clipboard on a real X server: the clipboard's text is replaced by its recoding, served until
# another program takes the clipboard over, and then the program ends with status 0.
# Usage: clipboard_test.sh PROGRAM (run under xvfb-run).
set -euo pipefail
program=$1
unset QT_QPA_PLATFORM # the offscreen platform keeps its clipboard to itself
export XDG_CONFIG_HOME=$(mktemp -d)
export LC_ALL=C.UTF-8 # English messages, whatever the user's language
unset LANGUAGE
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

printf 'Щука ЖУК\r\nёж' | xclip -selection clipboard -i
timeout 30 "$program" --clipboard &
pid=$!
expected=$'Schuka ZhUK\r\njozh'
for _ in $(seq 100); do
    [[ $(xclip -selection clipboard -o 2>/dev/null) == "$expected" ]] && break
    sleep 0.1
done
[[ $(xclip -selection clipboard -o) == "$expected" ]] || { echo "clipboard not recoded"; exit 1; }
printf 'other' | xclip -selection clipboard -i
wait "$pid" || { echo "--clipboard ended with status $?"; exit 1; }

# Without a display there is nothing to do: a message, status 1.
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --clipboard 2>err.txt; then
    echo "ran without a display"; exit 1
fi
grep -q 'miravesk-recode: clipboard: no display' err.txt
# The same in Russian, where the user's language is Russian.
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=ru_RU.UTF-8 "$program" --clipboard \
    2>err.txt; then
    echo "ran without a display"; exit 1
fi
grep -q 'miravesk-recode: буфер обмена: нет дисплея' err.txt
rm -f err.txt
echo "clipboard test passed"
