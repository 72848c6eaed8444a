#!/bin/sh
# The program in a real window (the sdl host) under Xvfb with a window manager (openbox), tried
# as a user would: one title bar, the desktop's own, reading the collection's name; resizing the
# window shows fewer rows; maximized it fills the screen; a message box stands in the middle of
# it; closing it asks about unsaved changes; at 2x it opens twice as large. Checks are made on
# the window's pixels (x11_probe). Exit 77 (skipped) where Xvfb, openbox, xdotool or the probe is
# missing.
set -u
sonafile=${1:?usage: sdl_smoke.sh PATH-TO-SONAFILE PATH-TO-X11_PROBE}
probe=${2:-}
case $sonafile in /*) ;; *) sonafile=$PWD/$sonafile ;; esac

for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool not installed"
    exit 77
  fi
done
if [ -z "$probe" ] || [ ! -x "$probe" ]; then
  echo "SKIPPED: x11_probe was not built (no Xlib headers)"
  exit 77
fi

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-smoke-XXXXXX")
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
fail() {
  echo "FAILED: $*"
  [ -f "$work/program.log" ] && cat "$work/program.log"
  exit 1
}
# until COMMAND...: runs it every 0.1 s until it succeeds, for at most 10 seconds.
until_true() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && return 1
    sleep 0.1
  done
}

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
until_true test -s "$work/display" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
until_true "$probe" wm || { cat "$work/openbox.log"; fail "openbox did not start"; }
read -r screen_w screen_h <<EOF
$("$probe" screen)
EOF

# Sixty records of 256 bytes: Artist at offset 0, Title at 41, zeros elsewhere.
record() {
  printf '%s' "$1"; head -c $((41 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((256 - 41 - ${#2})) /dev/zero
}
i=0
while [ $i -lt 60 ]; do
  record "Artist $i" "Title $i"
  i=$((i + 1))
done >"$work/rock.sfd"
mkdir -p "$work/windows"
printf '[SONAFILE]\nWinPos=100 80 640 480\nStatus=0\nConfirmDelete=1\nConfirmSettings=0\n' >"$work/windows/SONAFILE.INI"

# In a sanitizer build, leaks inside the desktop's own libraries are not the program's.
LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

title="Sonafile - ROCK.SFD"
window=
start_program() {
  SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows" "$sonafile" "$@" rock.sfd >"$work/program.log" 2>&1 &
  program_pid=$!
  window=
  tries=0
  while :; do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    # Shown once it has a picture: its menu bar, header band and rows are lines of text.
    [ -n "$window" ] && [ "$("$probe" lines "$window" 2 40 2>/dev/null || echo 0)" -gt 3 ] && break
    tries=$((tries + 1))
    alive "$program_pid" || fail "the program ended before a window titled \"$title\" appeared"
    [ $tries -gt 300 ] && fail "no window titled \"$title\" within 30 seconds"
    sleep 0.1
  done
}
geometry() { "$probe" geometry "$window"; }
navy() { "$probe" count "$window" 000080; }  # captions and highlighted menu titles
box_shown() { [ "$("$probe" bbox "$window" 000080)" != none ]; }
box_gone() { [ "$("$probe" bbox "$window" 000080)" = none ]; }
lines() { "$probe" lines "$window" 2 40; }
# Waits until the window's text lines stay the same for two looks in a row, and prints them.
settled_lines() {
  last=-1
  tries=0
  while :; do
    now=$(lines)
    [ "$now" = "$last" ] && break
    last=$now
    tries=$((tries + 1))
    [ $tries -gt 50 ] && break
    sleep 0.2
  done
  echo "$now"
}
ended() { ! alive "$program_pid"; }

cd "$work" || exit 1
start_program

# One title bar: the window manager's (a frame with a top edge), reading the title, and none of
# the program's own inside the window (no caption colour at all).
count=$(xdotool search --name "^$title\$" | wc -l)
[ "$count" -eq 1 ] || fail "$count windows are titled \"$title\""
set -- $("$probe" frame "$window")
[ "${3:-0}" -gt 0 ] || fail "the window manager drew no title bar (frame $*)"
[ "$(navy)" -eq 0 ] || fail "the window has a caption or highlight of its own"
echo "One title bar, the desktop's, reading \"$title\"."

# A person to look at it, beside the program.
if [ -x /usr/bin/import ]; then
  shot="$(dirname "$sonafile")/sdl_smoke.png"
  /usr/bin/import -window root "$shot" 2>/dev/null && echo "Screenshot: $shot"
fi

# Resized by the desktop: fewer rows show.
rows_before=$(settled_lines)
xdotool windowsize "$window" 500 300
until_true sh -c "[ \"\$('$probe' geometry $window | cut -d' ' -f4)\" = 300 ]" || fail "the window did not take the new size"
rows_after=$(settled_lines)
[ $((rows_before - rows_after)) -ge 6 ] || fail "resized from 480 to 300 pixels high, the window showed $rows_before and then $rows_after lines"
echo "Resized 640x480 -> 500x300: $rows_before -> $rows_after lines of text."

# Alt+Space is the window manager's: its menu opens and closes, and leaves no menu title of the
# program selected behind.
xdotool key --window "$window" alt+space
sleep 0.3
xdotool key Escape
sleep 0.3
[ "$(navy)" -eq 0 ] || fail "after Alt+Space and Escape a menu title of the program stays selected"

# Maximized: the window fills the screen below its title bar, the program's picture all of it.
"$probe" maximize "$window"
until_true sh -c "[ \"\$('$probe' geometry $window | cut -d' ' -f3)\" = $screen_w ]" || fail "the window was not maximized"
rows_max=$(settled_lines)
set -- $(geometry)
[ "$1" -eq 0 ] && [ $(($2 + $4)) -eq "$screen_h" ] || fail "maximized, the window stands at $*"
[ "$("$probe" count "$window" 008080)" -eq 0 ] || fail "maximized, the desktop's colour shows inside the window"
[ "$rows_max" -gt "$rows_before" ] || fail "maximized, the window shows $rows_max lines, no more than the $rows_before at 640x480"
echo "Maximized: $3x$4 at $1,$2, $rows_max lines of text."
"$probe" restore "$window"
until_true sh -c "[ \"\$('$probe' geometry $window | cut -d' ' -f3)\" = 500 ]" || fail "the window was not restored"

# A message box (the question before a Delete) stands in the middle of the window.
xdotool key --window "$window" Delete
until_true box_shown || fail "Delete showed no question"
set -- $("$probe" bbox "$window" 000080)
w=$(geometry | cut -d' ' -f3)
middle=$((($1 + $3) / 2))
[ $((middle - w / 2)) -le 2 ] && [ $((w / 2 - middle)) -le 2 ] || fail "the box's caption spans $1-$3 in a window $w wide"
echo "The question stands in the middle of the window (caption $1-$3 of $w)."
xdotool key --window "$window" y
until_true box_gone || fail "the question did not go after Yes"

# Closed as a title bar's close button does, with a record deleted: the program asks first;
# Cancel keeps it running, No ends it without saving.
"$probe" close "$window" || fail "the close request could not be sent"
until_true box_shown || fail "closing with unsaved changes asked nothing"
alive "$program_pid" || fail "the program ended without asking about its unsaved changes"
xdotool key --window "$window" Escape
until_true box_gone || fail "Cancel did not take the question away"
sleep 0.3
alive "$program_pid" || fail "the program ended after Cancel"
"$probe" close "$window"
until_true box_shown || fail "the second close asked nothing"
xdotool key --window "$window" n
until_true ended || fail "the program did not end after No"
wait "$program_pid"
status=$?
program_pid=
[ $status -eq 0 ] || fail "the program ended with status $status"
[ "$(wc -c <rock.sfd)" -eq $((60 * 256)) ] || fail "answered No, the collection was changed"
echo "Closing asked about the unsaved changes; Cancel kept the program, No ended it."

# At 2x the window opens twice the size it was left at (500x300).
start_program --scale 2
set -- $(geometry)
[ "$3" -eq 1000 ] && [ "$4" -eq 600 ] || fail "at --scale 2 the window is $3x$4, not 1000x600"
"$probe" close "$window"
until_true ended || fail "the program at 2x did not end when closed"
wait "$program_pid"
status=$?
program_pid=
[ $status -eq 0 ] || fail "the program at 2x ended with status $status"
echo "At --scale 2 the window opened at 1000x600."
exit 0
