#!/usr/bin/env bash
# Installs what is missing, builds, prepares the start folder run/ and starts the program.
# Without a display the program runs under Xvfb and a screenshot of it is saved to
# run/screenshot.png; then the program is stopped (set RUN_SECONDS to choose how long it runs).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
./scripts/deps.sh
./scripts/build.sh
LEVEL=${1:-3}
START="$ROOT/run"
mkdir -p "$START"
cd "$START"

if [ -n "${DISPLAY:-}" ]; then
  exec "$ROOT/build/Velmo_HXQ_PRO" "$LEVEL"
fi

SHOT="$START/screenshot.png"
Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
trap 'kill $PID 2>/dev/null || true; kill $XPID 2>/dev/null || true' EXIT
export DISPLAY=:97
sleep 1
"$ROOT/build/Velmo_HXQ_PRO" "$LEVEL" &
PID=$!
sleep "${RUN_SECONDS:-6}"
import -window root "$SHOT"
echo "Screenshot of the program saved to $SHOT"
