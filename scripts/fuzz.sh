#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for the given number of seconds (default 60) and
# prints the executions of each. Corpora grow in build/fuzz/corpus/<target>, seeded from
# fuzz/seeds/<target> (the content folder for the content loader); findings are written to
# build/fuzz/findings/<target>. Exit 1 when a target found something.
set -u
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz/fuzz
status=0
for t in save_binary save_readable prefs content action_document; do
    exe=$build/wk_fuzz_$t
    if [[ ! -x $exe ]]; then
        echo "fuzz: $exe is missing (build the fuzz preset: make fuzz)" >&2
        exit 2
    fi
    corpus=$root/build/fuzz/corpus/$t
    findings=$root/build/fuzz/findings/$t
    mkdir -p "$corpus" "$findings"
    seeds=$root/fuzz/seeds/$t
    [[ $t == content ]] && seeds=$root/content
    log=$root/build/fuzz/$t.log
    "$exe" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1
    code=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    if [[ $code -ne 0 ]]; then
        status=1
        echo "fuzz: $t: FINDING after ${runs:-?} executions (exit $code); see $log and $findings"
    else
        echo "fuzz: $t: ${runs:-?} executions in ${seconds} s, no finding"
    fi
done
exit $status
