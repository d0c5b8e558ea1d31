#!/bin/sh
# Installs what is missing, builds, and then runs the program or the tests.
#   ./koravel.sh run    build and start Koravel
#   ./koravel.sh test   build and run every test
set -eu
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD="$ROOT/build"
JOBS=$(nproc 2>/dev/null || echo 2)
# Most tests wait on the programs they drive rather than compute, so several
# run per core.
TEST_JOBS=${KORAVEL_TEST_JOBS:-$((JOBS * 4))}

# opensp and libofx7: onsgmls and the OFX DTD (libofx7 ships it) that the
# tests check every request against. python3-ofxparse: an independent reader
# of OFX whose amounts, texts and instants the tests compare real statements'
# with.
PACKAGES="build-essential cmake pkg-config git libgtest-dev libgmock-dev libbenchmark-dev \
libsqlite3-dev libcairo2-dev libsdl2-dev libcurl4-openssl-dev libfontconfig-dev libpng-dev \
fonts-dejavu-core fonts-dejavu-extra openssl ca-certificates libssl-dev \
clang libclang-rt-14-dev opensp libofx7 python3-ofxparse"

install_missing() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
  fi
}

build() { # <folder> [cmake options...]
  dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$dir" "$@"
  fi
  cmake --build "$dir" -j "$JOBS" ${TARGET:+--target $TARGET}
}

# A build folder configured for the other kind of build (its cache lacks
# <line>) starts afresh: its compiler cannot change in place.
afresh_unless_configured() { # <folder> <line>
  [ ! -f "$1/CMakeCache.txt" ] || grep -qx "$2" "$1/CMakeCache.txt" || rm -rf "$1"
}

# True when clang links a libFuzzer program here.
fuzzer_available() {
  command -v clang++ >/dev/null 2>&1 || return 1
  probe=$(mktemp -d)
  printf '%s\n' 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' > "$probe/probe.cpp"
  clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  ok=$?
  rm -rf "$probe"
  return $ok
}

command=${1:-run}
install_missing
case "$command" in
  run)
    build "$BUILD"
    if [ -x "$BUILD/bin/KoravelPPC" ]; then
      exec "$ROOT/scripts/run-device.sh" "$BUILD"
    fi
    echo "Built, but $BUILD/bin/KoravelPPC is missing: nothing to start." >&2
    exit 1
    ;;
  test)
    build "$BUILD"
    (cd "$BUILD" && ctest --output-on-failure -j "$TEST_JOBS" --timeout 600)
    # The parsers and other code that reads outside input also run under
    # AddressSanitizer and UndefinedBehaviorSanitizer. With clang's libFuzzer
    # the same build makes the fuzz targets, which then run for a short,
    # fixed time each; their kept corpus and past findings run as tests.
    SANITIZE_BUILD="$ROOT/build-sanitize"
    FUZZER=no
    ! fuzzer_available || FUZZER=yes
    if [ "$FUZZER" = yes ]; then
      afresh_unless_configured "$SANITIZE_BUILD" "KORAVEL_FUZZ:BOOL=ON"
      CC=clang CXX=clang++ TARGET="sanitize_tests fuzz_targets" build "$SANITIZE_BUILD" -DKORAVEL_SANITIZE=ON \
        -DKORAVEL_FUZZ=ON -DKORAVEL_BUILD_BENCH=OFF
    else
      afresh_unless_configured "$SANITIZE_BUILD" "KORAVEL_FUZZ:BOOL=OFF"
      TARGET=sanitize_tests build "$SANITIZE_BUILD" -DKORAVEL_SANITIZE=ON -DKORAVEL_BUILD_BENCH=OFF
    fi
    (cd "$SANITIZE_BUILD" &&
      LSAN_OPTIONS="suppressions=$ROOT/cmake/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        ctest --output-on-failure -j "$TEST_JOBS" -L sanitize --timeout 900)
    if [ "$FUZZER" = yes ]; then
      "$ROOT/scripts/run-fuzz.sh" "$SANITIZE_BUILD" "${KORAVEL_FUZZ_SECONDS:-25}"
    else
      echo "clang with libFuzzer is missing: the fuzz runs are skipped (the corpus replays ran as tests)."
    fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
