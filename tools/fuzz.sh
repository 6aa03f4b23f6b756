#!/usr/bin/env bash
# Fuzzes the game's and the tool's inputs with the libFuzzer targets of
# tests/fuzz, one target after the other, each for the time given, and
# prints for every target: time, executions, coverage (libFuzzer's final
# cov and ft) and findings (the inputs that crashed, tripped a sanitizer,
# broke a state rule, hung or ran out of memory).
#
#   tools/fuzz.sh [-t SECONDS] [TARGET...]      (default: 60 s, every target)
#
# Installs clang when it is missing and builds with it into build-fuzz/
# (-DTOLLAVINE_FUZZ=ON). Each target starts from its committed seeds
# (tests/fuzz/corpus/TARGET) and regression cases (tests/fuzz/regressions/
# TARGET) and grows its own corpus in build-fuzz/fuzz/TARGET/corpus; findings
# land in build-fuzz/fuzz/TARGET/findings, the whole log in
# build-fuzz/fuzz/TARGET/log. Reproduce a finding with
# build-fuzz/fuzz_TARGET FILE; once fixed, commit the file to
# tests/fuzz/regressions/TARGET/ so that the normal tests replay it.
# Extra libFuzzer options can be passed in FUZZ_OPTIONS.
set -euo pipefail

cd "$(dirname "$0")/.."
# clang and its libFuzzer runtime, installed like the build's packages.
EXTRA_PACKAGES="clang libclang-rt-14-dev"
. tools/setup.sh
tollavine_install_packages
seconds=60
if [ "${1:-}" = "-t" ]; then
    seconds=$2
    shift 2
fi
targets="$*"
# The play targets load an input and play frames with it; the fast ones
# (NAME_fast, png, font, window) only parse and check it, thousands of
# times faster, and share their play target's seeds.
[ -n "$targets" ] || targets="map mapping events script saves recording draws check
    map_fast mapping_fast events_fast script_fast saves_fast recording_fast png font window"

build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=""
    command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    CXX=clang++ cmake -S . -B "$build" -DTOLLAVINE_FUZZ=ON -DTOLLAVINE_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
fi
seeds_of() { [ -d "tests/fuzz/corpus/$1" ] && echo "tests/fuzz/corpus/$1" || echo "tests/fuzz/corpus/${1%_fast}"; }
for t in $targets; do
    [ -d "$(seeds_of "$t")" ] || { echo "fuzz.sh: no target '$t'" >&2; exit 2; }
done
cmake --build "$build" -j2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done) >/dev/null

summary=""
total_findings=0
for t in $targets; do
    dir=$build/fuzz/$t
    mkdir -p "$dir/corpus" "$dir/findings"
    seeds=$(seeds_of "$t")
    regressions="tests/fuzz/regressions/$t"
    [ -d "$regressions" ] || regressions="tests/fuzz/regressions/${t%_fast}"
    [ -d "$regressions" ] || regressions=""
    echo "== $t: ${seconds} s" >&2
    start=$(date +%s)
    # Hangs count from 10 s an input; standard output and error of the game
    # and the tool are closed (libFuzzer's own report still shows).
    status=0
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -print_final_stats=1 -close_fd_mask=3 -artifact_prefix="$dir/findings/" \
        ${FUZZ_OPTIONS:-} "$dir/corpus" "$seeds" $regressions >"$dir/log" 2>&1 || status=$?
    elapsed=$(( $(date +%s) - start ))
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    line=$(grep -E '^#[0-9]+.*cov: ' "$dir/log" | tail -n 1 || true)
    cov=$(printf '%s\n' "$line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(printf '%s\n' "$line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    corpus=$(ls "$dir/corpus" | wc -l)
    findings=$(ls "$dir/findings" | grep -E '^(crash|leak|timeout|oom)-' || true)
    count=$(printf '%s' "$findings" | grep -c . || true)
    total_findings=$((total_findings + count))
    row=$(printf '%-14s %6ss %12s execs  cov %6s  ft %7s  corpus %6s  findings %s' "$t" "$elapsed" \
        "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$count")
    summary="$summary$row
"
    for f in $findings; do
        summary="$summary           $dir/findings/$f
"
    done
    if [ "$status" -ne 0 ] && [ "$count" -eq 0 ]; then
        summary="$summary           exit status $status, see $dir/log
"
    fi
done

echo
echo "fuzz summary (coverage: libFuzzer's final cov = edges, ft = features):"
printf '%s' "$summary"
echo "$total_findings finding(s)"
[ "$total_findings" -eq 0 ]
