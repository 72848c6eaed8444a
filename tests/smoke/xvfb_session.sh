# The common part of the smoke tests that run the program in a real window: a display of their
# own (Xvfb), a window manager, a folder for the run, and the clean-up that ends all of it
# whichever way the test ends. Sourced by each test (after it has set `here` to its folder), not
# run; POSIX sh.
#
#   smoke_require TOOL...   skips the test (exit 77) unless every tool is installed
#   smoke_begin NAME        a fresh folder $work (removed at the end) and the clean-up trap
#   start_xvfb              a 1280x1024 display of its own, chosen by Xvfb itself; sets DISPLAY
#   start_openbox [PROBE]   openbox where it is installed; with x11_probe, waits until it manages
#                           the screen, else gives it half a second
#   program_pid             set by the test to the program it starts, so the clean-up kills it
# and helpers: alive PID, fail MESSAGE, until_true COMMAND..., record ARTIST TITLE (one 256-byte
# record), window_titled TITLE, keys KEY..., typed TEXT, program_ends WHAT.

xvfb_pid=
wm_pid=
program_pid=
work=

smoke_require() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool not installed"
      exit 77
    fi
  done
}

smoke_cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$work" ] && rm -rf "$work"
}

smoke_begin() {
  : "${here:?the test sets here to its folder before it sources xvfb_session.sh}"
  work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-$1-XXXXXX")
  trap smoke_cleanup EXIT
  trap 'exit 1' INT TERM
  # In a sanitizer build, leaks inside the desktop's own libraries are not the program's.
  LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LSAN_OPTIONS
}

alive() { kill -0 "$1" 2>/dev/null; }
fail() {
  echo "FAILED: $*"
  [ -f "$work/program.log" ] && cat "$work/program.log"
  exit 1
}
# until_true COMMAND...: runs it every 0.1 s until it succeeds, for at most 10 seconds.
until_true() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && return 1
    sleep 0.1
  done
}

start_xvfb() {
  # Xvfb picks a free display itself and writes its number to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  tries=0
  while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! alive "$xvfb_pid"; then
      cat "$work/xvfb.log"
      fail "Xvfb did not start"
    fi
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
}

start_openbox() {
  command -v openbox >/dev/null 2>&1 || return 0
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  if [ -n "${1:-}" ]; then
    until_true "$1" wm || { cat "$work/openbox.log"; fail "openbox did not start"; }
  else
    sleep 0.5
  fi
}

# One record of a collection: Artist at offset 0, Title at 41, zeros elsewhere.
record() {
  printf '%s' "$1"; head -c $((41 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((256 - 41 - ${#2})) /dev/zero
}

# Waits for a window of exactly that title, sets $window to it and gives it the keyboard.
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

# program_ends WHAT: the program ends within 10 seconds of WHAT, with status 0.
program_ends() {
  tries=0
  while alive "$program_pid"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "the program did not end within 10 seconds of $1"
    sleep 0.1
  done
  wait "$program_pid"
  status=$?
  program_pid=
  [ $status -eq 0 ] || fail "the program ended with status $status after $1"
}
