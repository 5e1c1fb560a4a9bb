#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated controller, prepares the start folder
# run/ and starts the program there against the controller (user level 3 unless given).
# Without a display the program runs under Xvfb: after RUN_SECONDS (default 8) a screenshot is
# saved to run/screenshot.png (or SHOT=<file>) and everything that was started is stopped.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
./scripts/deps.sh
./scripts/build.sh
LEVEL=${1:-3}
START="$ROOT/run"
SIM="$ROOT/build/tools/hxqsim/hxqsim"
PORT="$START/ttyHXQ"
mkdir -p "$START/inifiles"
cd "$START"

PIDS=()
# Stops what was started in the reverse order, each before the next: the program ends (in its
# own shut-down) while its display and its controller are still there.
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    kill "${PIDS[i]}" 2>/dev/null || true
    wait "${PIDS[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

# The simulated controller: one unit (ID 1, group '1'), replies at the line rate,
# reachable through the stable link run/ttyHXQ; control socket run/hxqsim.sock.
rm -f "$PORT" "$START/hxqsim.sock"
"$SIM" --daemon --pace --symlink "$PORT" --control "$START/hxqsim.sock" \
  --transcript "$START/hxqsim-transcript.txt" </dev/null >"$START/hxqsim.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do [ -e "$PORT" ] && break; sleep 0.1; done
[ -e "$PORT" ] || { echo "The simulated controller did not start (see run/hxqsim.out)"; exit 1; }
echo "Simulated controller on $(head -1 "$START/hxqsim.out") (link $PORT)"

# Companion files the program requires in its start folder.
if [ -f "$ROOT/build/src/updatelib/fetchnova.so" ]; then
  cp -f "$ROOT/build/src/updatelib/fetchnova.so" "$ROOT/build/src/updatelib/fetchnova.ini" .
else
  [ -f fetchnova.so ] || echo "placeholder: the update library was not built" > fetchnova.so
fi
ls | grep -qi '^velmo_hxq_pro\.bin$' || echo "placeholder: local information file of the update library" > VELMO_HXQ_PRO.bin
# Not a first start, and the simulator's port saved.
printf '[Communication]\r\nComport=%s\r\nAUTOREADEEPROM=0\r\nVER=1\r\n' "$PORT" > inifiles/setings.ini

if [ -n "${DISPLAY:-}" ]; then
  "$ROOT/build/Velmo_HXQ_PRO" "$LEVEL"
  exit 0
fi

SHOT=${SHOT:-$START/screenshot.png}
DISP=:97
while [ -e "/tmp/.X${DISP#:}-lock" ]; do DISP=":$(( ${DISP#:} + 1 ))"; done
Xvfb "$DISP" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=$DISP
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done
"$ROOT/build/Velmo_HXQ_PRO" "$LEVEL" &
PIDS+=($!)
sleep "${RUN_SECONDS:-8}"
if command -v import >/dev/null; then
  import -window root "$SHOT"
else
  xwd -root -silent | convert xwd:- "$SHOT"
fi
echo "Screenshot of the program saved to $SHOT"
