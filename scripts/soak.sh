#!/bin/sh
# The long run: about 100,000 random user steps across many seeds and the long runs on
# virtual time, under ASan/UBSan, then the fuzzers for ten minutes when they are built.
#
#     sh scripts/soak.sh [STEPS]     (SOAK_SEED=N picks the first seed; default: the time)
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan

steps=${1:-100000}
steps_per_session=250
seed=${SOAK_SEED:-$(date +%s)}
random=build/asan/tools/scenario/velanto-random

export LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
asan="detect_leaks=1:abort_on_error=1"

echo "soak: $steps random steps in sessions of up to $steps_per_session, from seed $seed"
start=$(date +%s)
ASAN_OPTIONS=$asan "$random" --total-steps "$steps" --steps "$steps_per_session" --seed "$seed"
# Resident memory is judged without the quarantine of freed memory, which fills as it runs.
for run in --long-game --long-wait; do
    ASAN_OPTIONS="$asan:quarantine_size_mb=0:thread_local_quarantine_size_kb=0" "$random" "$run"
done
echo "soak: random sessions and long runs passed in $(( $(date +%s) - start )) s"

if [ -f scripts/fuzz.sh ]; then
    sh scripts/fuzz.sh 600
fi
