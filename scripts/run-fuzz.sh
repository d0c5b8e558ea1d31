#!/bin/sh
# Runs every fuzz target for a short, fixed time from its kept corpus, with
# its dictionary. New inputs go to the build folder, not into the kept
# corpus; a crash or a broken property stops the run, and the input that
# caused it is left in <build folder>/findings/.
#   scripts/run-fuzz.sh <fuzz build folder> [seconds per target]
set -eu
BUILD=${1:?usage: run-fuzz.sh <fuzz build folder> [seconds per target]}
SECONDS_EACH=${2:-25}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
FUZZ="$SOURCE/fuzz"

dictionary_of() {
  case "$1" in
    StatementParse|ResponseWalks|StatementImport) echo ofx ;;
    FiDirectory) echo fidb ;;
    *) echo datafiles ;;
  esac
}

# One target with its corpus, dictionary and log; fails when it breaks.
fuzz_one() {
  name=$1
  scratch="$BUILD/corpus/$name"
  mkdir -p "$scratch"
  "$BUILD/bin/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -dict="$FUZZ/dict/$(dictionary_of "$name").dict" \
      -artifact_prefix="$BUILD/findings/$name-" "$scratch" "$FUZZ/corpus/$name" \
      > "$BUILD/$name.log" 2>&1
}

# The targets run side by side, in batches of as many as there are cores.
mkdir -p "$BUILD/findings"
# Every target of fuzz/, so that a new one runs without being listed here.
TARGETS=$(cd "$FUZZ" && for source in *_fuzz.cpp; do printf '%s ' "${source%_fuzz.cpp}"; done)
PARALLEL=$(nproc 2>/dev/null || echo 2)
echo "Fuzzing each of$(printf ' %s' $TARGETS) for $SECONDS_EACH s, $PARALLEL at a time"
broken=""
batch=""
finish_batch() {
  for entry in $batch; do
    wait "${entry%%:*}" || broken="$broken ${entry#*:}"
  done
  batch=""
}
for name in $TARGETS; do
  fuzz_one "$name" &
  batch="$batch $!:$name"
  [ "$(echo $batch | wc -w)" -lt "$PARALLEL" ] || finish_batch
done
finish_batch
for name in $TARGETS; do
  grep -E '^stat::number_of_executed_units' "$BUILD/$name.log" | sed "s/^/$name: /" || true
done
if [ -n "$broken" ]; then
  for name in $broken; do
    tail -n 40 "$BUILD/$name.log" >&2
    echo "fuzz_$name found an input that breaks it (in $BUILD/findings/): mend it and keep the" \
         "input in fuzz/findings/$name/ beside a test that shows it." >&2
  done
  exit 1
fi
