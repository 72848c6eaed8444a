#!/bin/sh
# The file dialogs in a real window (the sdl host) under Xvfb, with a window manager when openbox
# is there, driven by keys as a new user would: start with no file, open a collection from the
# home folder through File Open, save a copy under a new name in another folder through File
# Save As, exit, start again, and File Open shows that folder.
# Exit 77 (skipped) where Xvfb or xdotool is missing.
set -u
sonafile=${1:?usage: file_dialogs_smoke.sh PATH-TO-SONAFILE}
case $sonafile in /*) ;; *) sonafile=$PWD/$sonafile ;; esac

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool not installed"
    exit 77
  fi
done

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-files-XXXXXX")
xvfb_pid=
wm_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

alive() { kill -0 "$1" 2>/dev/null; }
fail() { echo "FAILED: $*"; cat "$work/program.log" 2>/dev/null; exit 1; }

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
if command -v openbox >/dev/null 2>&1; then
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 0.5
fi

# A home folder with a collection of two records in Music and an empty Backups folder.
home="$work/home"
mkdir -p "$home/Music" "$home/Backups" "$work/windows"
record() {
  printf '%s' "$1"; head -c $((41 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((256 - 41 - ${#2})) /dev/zero
}
{ record "Nina Vale" "Low Tide"; record "The Quiet Hours" "Northern Lights"; } >"$home/Music/My Rock.sfd"

LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

start() {
  (cd "$home" && HOME="$home" SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows" exec "$sonafile") \
    >"$work/program.log" 2>&1 &
  program_pid=$!
}
# Waits for a window of exactly that title and gives it the keyboard.
window_titled() {
  window=
  tries=0
  while [ -z "$window" ]; do
    window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    tries=$((tries + 1))
    alive "$program_pid" || fail "the program ended before a window titled \"$1\" appeared"
    [ $tries -gt 150 ] && fail "no window titled \"$1\" within 15 seconds"
    sleep 0.1
  done
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
typed() { xdotool type --delay 40 "$1"; sleep 0.3; }
ended() {
  tries=0
  while alive "$program_pid"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "the program did not end within 10 seconds of $1"
    sleep 0.1
  done
  wait "$program_pid"
  status=$?
  program_pid=
  [ $status -eq 0 ] || fail "the program ended with status $status"
}

start
window_titled "Sonafile - Untitled"
# File Open starts where the program was started, the home folder; the collection is in Music.
keys alt+f o
typed 'music\my rock'
keys Return
window_titled 'Sonafile - H:\\MUSIC\\MY ROCK.SFD'
printf '%s\n' 'File Open opened H:\Music\My Rock.sfd.'

keys alt+f a
typed 'h:\backups\copy of rock'
keys Return
window_titled "Sonafile - COPY OF ROCK.SFD"
[ "$(wc -c <"$home/Backups/copy of rock.sfd")" -eq 512 ] || fail "the copy does not hold the two records"
cmp -s "$home/Backups/copy of rock.sfd" "$home/Music/My Rock.sfd" || fail "the copy differs from the collection"
printf '%s\n' 'File Save As wrote H:\Backups\copy of rock.sfd.'

keys alt+f x
ended "File > Exit"
grep -qx 'LastDir=H:\\Backups\\' "$work/windows/SONAFILE.INI" || fail "LastDir is not the folder saved in: $(grep LastDir "$work/windows/SONAFILE.INI")"

# The next run: File Open lists Backups, so the bare name opens the copy.
start
window_titled "Sonafile - Untitled"
keys alt+f o
if [ -x /usr/bin/import ]; then
  shot="$(dirname "$sonafile")/file_dialogs_smoke.png"
  /usr/bin/import -window root "$shot" 2>/dev/null && echo "Screenshot: $shot"
fi
typed 'copy of rock'
keys Return
window_titled "Sonafile - COPY OF ROCK.SFD"
printf '%s\n' "The next run's File Open showed H:\\Backups."
keys alt+f x
ended "File > Exit"
exit 0
