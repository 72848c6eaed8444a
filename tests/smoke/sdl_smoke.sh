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

here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_session.sh"
smoke_require Xvfb openbox xdotool xwininfo
if [ -z "$probe" ] || [ ! -x "$probe" ]; then
  echo "SKIPPED: x11_probe was not built (no Xlib headers)"
  exit 77
fi
smoke_begin smoke
start_xvfb
start_openbox "$probe"
read -r screen_w screen_h <<EOF
$("$probe" screen)
EOF

# Sixty records.
i=0
while [ $i -lt 60 ]; do
  record "Artist $i" "Title $i"
  i=$((i + 1))
done >"$work/rock.sfd"
mkdir -p "$work/windows"
printf '[SONAFILE]\nWinPos=100 80 640 480\nStatus=0\nConfirmDelete=1\nConfirmSettings=0\n' >"$work/windows/SONAFILE.INI"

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
# On a loaded machine the window manager has now and then not taken Alt+Space: the program's own
# system menu opened, and the Escape only closed its popup. A second Escape leaves that menu, so
# that the keys below reach the list either way (the list has no use for an Escape).
xdotool key --window "$window" Escape
sleep 0.3

# Maximized: the window fills the screen below its title bar, the program's picture all of it.
"$probe" maximize "$window"
until_true sh -c "[ \"\$('$probe' geometry $window | cut -d' ' -f3)\" = $screen_w ]" || fail "the window was not maximized"
rows_max=$(settled_lines)
set -- $(geometry)
[ "$1" -eq 0 ] && [ $(($2 + $4)) -eq "$screen_h" ] || fail "maximized, the window stands at $*"
# The picture may still be on its way on a loaded machine; the desktop must be gone once it is.
until_true sh -c "[ \"\$('$probe' count $window 008080)\" -eq 0 ]" || fail "maximized, the desktop's colour shows inside the window"
[ "$rows_max" -gt "$rows_before" ] || fail "maximized, the window shows $rows_max lines, no more than the $rows_before at 640x480"
echo "Maximized: $3x$4 at $1,$2, $rows_max lines of text."
# Minimized and brought back from the task bar, a maximized window is maximized still and shows
# it whole: SDL reports such a window restored, and the program once laid itself out at its
# normal size inside the maximized window, over what it had drawn there before.
# Its lines are counted again first: on a loaded machine the count above may have been taken
# before the maximized picture was whole. A window laid out at its normal size inside the
# maximized one shows a line or two fewer (its own rows, then stale ones below its bottom edge).
rows_max=$(settled_lines)
xdotool windowminimize "$window"
until_true sh -c "xwininfo -id $window | grep -q IsUnMapped" || fail "the window was not minimized"
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
until_true sh -c "xwininfo -id $window | grep -q IsViewable" || fail "the minimized window did not come back"
until_true sh -c "[ \"\$('$probe' lines $window 2 40 2>/dev/null || echo 0)\" -ge $rows_max ]" ||
  fail "back from being minimized, the maximized window shows $(lines) lines, not $rows_max"
rows_back=$(settled_lines)
until_true sh -c "[ \"\$('$probe' count $window 008080)\" -eq 0 ]" || fail "back from being minimized, the desktop's colour shows inside the window"
echo "Minimized and brought back: still maximized, $rows_back lines of text."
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
program_ends "No"
[ "$(wc -c <rock.sfd)" -eq $((60 * 256)) ] || fail "answered No, the collection was changed"
echo "Closing asked about the unsaved changes; Cancel kept the program, No ended it."

# At 2x the window opens twice the size it was left at (500x300).
start_program --scale 2
set -- $(geometry)
[ "$3" -eq 1000 ] && [ "$4" -eq 600 ] || fail "at --scale 2 the window is $3x$4, not 1000x600"
"$probe" close "$window"
program_ends "closing it at 2x"
echo "At --scale 2 the window opened at 1000x600."
exit 0
