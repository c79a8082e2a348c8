#!/usr/bin/env bash
# Builds the fuzzers with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each
# one for the given number of seconds (default 45), starting from the seed inputs in
# fuzz/corpus/<fuzzer>/. New inputs go to a scratch copy, so the seeds in the repository stay as
# they are. Exits non-zero when a fuzzer finds a crash, a broken property, a leak or a hang; the
# input that shows it is kept under the scratch folder, whose path is printed.
#
#   tools/fuzz.sh            # about a minute each, as CI runs it
#   tools/fuzz.sh 3600       # an hour each
#   FUZZERS=fuzz_text_file tools/fuzz.sh 600
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-45}
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
fuzzers=(${FUZZERS:-fuzz_settings_file fuzz_text_file fuzz_recode_line fuzz_utf8_recode fuzz_reverse_line})

"$root/tools/install-deps.sh" test
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIRAVESK_BUILD_FUZZERS=ON -DMIRAVESK_SANITIZE=ON -DMIRAVESK_BUILD_TESTS=OFF \
    -DMIRAVESK_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${fuzzers[@]}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/miravesk-fuzz.XXXXXX")
# As many fuzzers at a time as there are processors: each still has its whole time on a
# processor of its own, and the run ends sooner.
at_once=$(nproc)
echo "== Fuzzing ${seconds}s each, $at_once at a time; corpus copies and findings in $scratch"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz() { # fuzzer: runs it and leaves its exit status in its folder
    local fuzzer=$1 status=0
    "$build/fuzz/$fuzzer" "$scratch/$fuzzer/corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$scratch/$fuzzer/findings/" 2>"$scratch/$fuzzer/log" || status=$?
    echo "$status" >"$scratch/$fuzzer/status"
}
for fuzzer in "${fuzzers[@]}"; do
    mkdir -p "$scratch/$fuzzer/corpus" "$scratch/$fuzzer/findings"
    cp "$root/fuzz/corpus/$fuzzer/"* "$scratch/$fuzzer/corpus/"
    while (($(jobs -rp | wc -l) >= at_once)); do
        wait -n || true
    done
    fuzz "$fuzzer" &
done
wait
failed=()
for fuzzer in "${fuzzers[@]}"; do
    echo "-- $fuzzer"
    if [[ $(cat "$scratch/$fuzzer/status" 2>/dev/null) != 0 ]]; then
        tail -n 60 "$scratch/$fuzzer/log"
        failed+=("$fuzzer")
    else
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' \
            "$scratch/$fuzzer/log" || true
    fi
done

if ((${#failed[@]} > 0)); then
    echo "Findings from: ${failed[*]} (inputs under $scratch)" >&2
    exit 1
fi
rm -rf "$scratch"
echo "== No findings"
