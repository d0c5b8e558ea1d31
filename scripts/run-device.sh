#!/bin/sh
# Places the built programs in the device's folders, as the installer
# would, and starts Koravel through its link.
#   scripts/run-device.sh <build folder> [--no-start]
set -eu
BUILD=${1:?usage: run-device.sh <build folder> [--no-start]}
START=yes
[ "${2:-}" = "--no-start" ] && START=no
BIN=$(cd "$BUILD/bin" && pwd)
ROOT=${KORAVEL_DEVICE_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/koravel/device}
export KORAVEL_DEVICE_ROOT="$ROOT"
export KORAVEL_BIN_DIR="$BIN"

# The layer sets up a new device root on first use; do that before linking.
"$BIN/koravel-install" '\Program Files\Koravel'

PROGRAMS="$ROOT/Program Files/Koravel"
WINDOWS="$ROOT/Windows"
mkdir -p "$PROGRAMS" "$WINDOWS"

link() { # <target> <link>
  [ -e "$1" ] || return 0
  ln -sfn "$1" "$2"
}
link "$BIN/KoravelPPC" "$PROGRAMS/KoravelPPC"
link "$BIN/KoravelReminder" "$PROGRAMS/KoravelReminder"
link "$BIN/peghelp" "$WINDOWS/peghelp"
# The help file is a document of the device: a copy, not a link.
cp "$BIN/Koravel.htm" "$WINDOWS/Koravel.htm"

if [ "$START" = yes ]; then
  exec "$PROGRAMS/KoravelPPC"
fi
