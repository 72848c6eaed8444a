#!/bin/sh
# Start-up as a user sees it: the time from starting the program to its window being mapped on
# the X server, under Xvfb (1280 x 1024, no window manager), beside the floor, a plain SDL
# program that only opens a window of the same size. Each is started RUNS times (default 20);
# prints the fastest, the median and the slowest in milliseconds.
#
#   bench/startup_to_map.sh BUILD-DIR [RUNS]
set -u
build=${1:?usage: startup_to_map.sh BUILD-DIR [RUNS]}
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
for tool in "$build/sonafile" "$build/bench/map_time" "$build/bench/sdl_floor"; do
  [ -x "$tool" ] || { echo "missing $tool (build with -DSONAFILE_BENCH=ON, and Xlib installed)"; exit 1; }
done
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-map-XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows"
cp "$here/../tests/fixtures/rock.sfd" "$work/rock.sfd"

measure() {
  name=$1
  shift
  : >"$work/times"
  i=0
  while [ $i -lt "$runs" ]; do
    "$build/bench/map_time" "$@" >>"$work/times" || { echo "$name: no window"; return; }
    i=$((i + 1))
  done
  sort -n "$work/times" | awk -v name="$name" '{ t[NR] = $1 } END {
    printf "%-28s fastest %6.1f ms   median %6.1f ms   slowest %6.1f ms   (%d runs)\n",
           name, t[1], (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[NR], NR }'
}
measure "sdl_floor (960x768)" "$build/bench/sdl_floor" 960 768
measure "sonafile rock.sfd" "$build/sonafile" "$work/rock.sfd"
measure "sonafile --desktop rock.sfd" "$build/sonafile" --desktop "$work/rock.sfd"
