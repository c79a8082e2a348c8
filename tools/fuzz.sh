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
echo "== Fuzzing ${seconds}s each; corpus copies and findings in $scratch"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for fuzzer in "${fuzzers[@]}"; do
    corpus=$scratch/$fuzzer/corpus
    findings=$scratch/$fuzzer/findings
    mkdir -p "$corpus" "$findings"
    cp "$root/fuzz/corpus/$fuzzer/"* "$corpus/"
    echo "-- $fuzzer"
    if ! "$build/fuzz/$fuzzer" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$findings/" 2>"$scratch/$fuzzer/log"; then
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
