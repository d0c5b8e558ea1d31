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
    StatementParse|ResponseWalks) echo ofx ;;
    FiDirectory) echo fidb ;;
    *) echo datafiles ;;
  esac
}

mkdir -p "$BUILD/findings"
for name in StatementParse ResponseWalks FiDirectory ListFiles AccountFile; do
  scratch="$BUILD/corpus/$name"
  mkdir -p "$scratch"
  echo "Fuzzing $name for $SECONDS_EACH s"
  if ! "$BUILD/bin/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -dict="$FUZZ/dict/$(dictionary_of "$name").dict" \
      -artifact_prefix="$BUILD/findings/$name-" "$scratch" "$FUZZ/corpus/$name" \
      > "$BUILD/$name.log" 2>&1; then
    tail -n 40 "$BUILD/$name.log" >&2
    echo "fuzz_$name found an input that breaks it (in $BUILD/findings/): mend it and keep the" \
         "input in fuzz/findings/$name/ beside a test that shows it." >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$BUILD/$name.log" || true
done
