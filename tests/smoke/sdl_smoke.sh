#!/bin/sh
# The program in a real window (the sdl host) under Xvfb: started with a small collection, its
# window must appear titled with the file's name, and it must end when its window is closed.
# Exit 77 (skipped) where Xvfb or xdotool is missing.
set -u
sonafile=${1:?usage: sdl_smoke.sh PATH-TO-SONAFILE}
case $sonafile in /*) ;; *) sonafile=$PWD/$sonafile ;; esac

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool not installed"
    exit 77
  fi
done

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-smoke-XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

alive() { kill -0 "$1" 2>/dev/null; }

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ] || ! alive "$xvfb_pid"; then
    echo "FAILED: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# Two records of 256 bytes: Artist at offset 0, Title at 41, zeros elsewhere.
record() {
  printf '%s' "$1"; head -c $((41 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((256 - 41 - ${#2})) /dev/zero
}
{ record "Nina Vale" "Low Tide"; record "The Quiet Hours" "Northern Lights"; } >"$work/rock.sfd"
mkdir -p "$work/windows"

# In a sanitizer build, leaks inside the desktop's own libraries are not the program's.
LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

cd "$work" || exit 1
SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows" "$sonafile" rock.sfd >"$work/program.log" 2>&1 &
program_pid=$!

title="Sonafile - ROCK.SFD"
window=
tries=0
while [ -z "$window" ]; do
  window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  tries=$((tries + 1))
  if ! alive "$program_pid"; then
    echo "FAILED: the program ended before a window titled \"$title\" appeared"; cat "$work/program.log"; exit 1
  fi
  if [ $tries -gt 300 ]; then
    echo "FAILED: no window titled \"$title\" within 30 seconds"; cat "$work/program.log"; exit 1
  fi
  sleep 0.1
done
echo "The window \"$title\" appeared ($window)."

# A picture for people to look at, beside the program.
if [ -x /usr/bin/import ]; then
  sleep 0.5
  shot="$(dirname "$sonafile")/sdl_smoke.png"
  /usr/bin/import -window root "$shot" 2>/dev/null && echo "Screenshot: $shot"
fi

# Close it as a window manager's close button would; without a compiler for the helper, Alt+F4.
closer="$work/wm_delete_window"
if cc -o "$closer" "$here/wm_delete_window.c" -lX11 2>/dev/null; then
  "$closer" "$window" || echo "warning: the close request could not be sent"
else
  xdotool key --window "$window" alt+F4
fi
tries=0
while alive "$program_pid"; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ]; then
    echo "FAILED: the program did not end within 10 seconds of closing its window"; cat "$work/program.log"
    kill -KILL "$program_pid" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
wait "$program_pid"
status=$?
program_pid=
if [ $status -ne 0 ]; then
  echo "FAILED: the program ended with status $status"; cat "$work/program.log"; exit 1
fi
echo "The program ended when its window was closed."
exit 0
