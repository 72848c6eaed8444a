#!/bin/sh
# Start-up as a user sees it: the time from starting the program with a collection of 1000
# records to its window being mapped on the X server, under Xvfb (1280 x 1024, no window
# manager), beside the floor, a plain SDL program that only opens a window of the same size.
# Each is started RUNS times (default 20); prints the fastest, the median and the slowest in
# milliseconds, and the median of the most memory each held once shown (peak resident set).
# They run with a session bus of their own, as on a desktop; the program is measured once more
# without one, where SDL's start forks D-Bus's launcher first.
#
#   bench/startup_to_map.sh BUILD-DIR [RUNS]
set -u
build=${1:?usage: startup_to_map.sh BUILD-DIR [RUNS]}
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
for tool in "$build/sonafile" "$build/sfdtool" "$build/bench/map_time" "$build/bench/sdl_floor"; do
  [ -x "$tool" ] || { echo "missing $tool (build with -DSONAFILE_BENCH=ON, and Xlib installed)"; exit 1; }
done
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-map-XXXXXX")
xvfb_pid=
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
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
unset DBUS_SESSION_BUS_ADDRESS
bus=
if command -v dbus-daemon >/dev/null 2>&1; then
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" || true
  bus=$(head -n 1 "$work/bus" 2>/dev/null)
  bus_pid=$(head -n 1 "$work/bus.pid" 2>/dev/null)
fi
[ -n "$bus" ] || echo "(no dbus-daemon: every subject runs without a session bus)"
# A full collection: 1000 records with every field filled, made by the program's own tool.
awk 'BEGIN {
  print "Artist,Title,Label,Class,Format,Sort Name,Year,Keywords"
  for (i = 1; i <= 1000; i++)
    printf "The Long Named Artist %d,An Album Title That Is Quite Long %d,Record Label %d,Jazz,Compact Disc,Artist %d,%d,\"live, remastered, %d\"\n",
           i, i, i % 40, i, 1950 + i % 70, i
}' >"$work/full.csv"
"$build/sfdtool" import "$work/full.csv" -o "$work/full.sfd" >/dev/null || { echo "the collection could not be made"; exit 1; }

# The subjects take turns, run after run, so that a change in the machine's load falls on all.
run() {
  DBUS_SESSION_BUS_ADDRESS=$bus "$build/bench/map_time" "$@" || { echo "no window from $*" >&2; echo "nan nan"; }
}
i=0
: >"$work/floor" ; : >"$work/window" ; : >"$work/desktop" ; : >"$work/nobus"
while [ $i -lt "$runs" ]; do
  run "$build/bench/sdl_floor" 960 768 >>"$work/floor"
  run "$build/sonafile" "$work/full.sfd" >>"$work/window"
  run "$build/sonafile" --desktop "$work/full.sfd" >>"$work/desktop"
  "$build/bench/map_time" "$build/sonafile" "$work/full.sfd" >>"$work/nobus" || echo "nan nan" >>"$work/nobus"
  i=$((i + 1))
done
report() {
  median_rss=$(sort -n -k2 "$2" | awk '{ m[NR] = $2 } END { print m[int((NR + 1) / 2)] }')
  sort -n "$2" | awk -v name="$1" -v rss="$median_rss" '{ t[NR] = $1 } END {
    printf "%-30s fastest %6.1f ms   median %6.1f ms   slowest %6.1f ms   peak memory %6.1f MiB   (%d runs)\n",
           name, t[1], (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[NR], rss / 1024, NR }'
}
report "sdl_floor (960x768)" "$work/floor"
report "sonafile full.sfd" "$work/window"
report "sonafile --desktop full.sfd" "$work/desktop"
report "sonafile full.sfd, no bus" "$work/nobus"
