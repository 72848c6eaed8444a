#!/bin/sh
# Printing in a real window (the sdl host) under Xvfb, with a window manager when openbox is
# there, driven by keys as a new user would: File > Printer setup, the PDF printer on FILE:, File >
# Print with the header and page numbers, a file name typed, and the PDF read back.
# Exit 77 (skipped) where Xvfb, xdotool or pdftotext is missing.
set -u
sonafile=${1:?usage: print_smoke.sh PATH-TO-SONAFILE}
case $sonafile in /*) ;; *) sonafile=$PWD/$sonafile ;; esac

for tool in Xvfb xdotool pdftotext; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool not installed"
    exit 77
  fi
done

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/sonafile-print-XXXXXX")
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

# Twenty records in the home folder; WIN.INI with both printers on FILE: and Letter paper.
home="$work/home"
mkdir -p "$home" "$work/windows"
record() {
  printf '%s' "$1"; head -c $((41 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((256 - 41 - ${#2})) /dev/zero
}
i=1
while [ $i -le 20 ]; do record "Artist $i" "Album $i"; i=$((i + 1)); done >"$home/jazz.sfd"
printf '%s\n' '[windows]' 'device=PostScript Printer,PSDRV,FILE:' 'NullPort=None' '[devices]' \
  'PDF Printer=PDFDRV,FILE:' 'PostScript Printer=PSDRV,FILE:' '[PDF Printer,FILE:]' 'Paper=Letter' >"$work/windows/WIN.INI"

LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

start() {
  (cd "$home" && HOME="$home" SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows" exec "$sonafile" jazz.sfd) \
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
window_titled "Sonafile - JAZZ.SFD"
# The dialogs stand inside the program's window, so they are waited for, not searched for.
# Printer setup opens on the default printer, the PostScript one; the PDF printer is the line above.
keys alt+f r
sleep 0.5
keys Up Return
keys alt+f p
sleep 0.5
keys alt+n alt+p Return
sleep 0.5
typed "$home/jazz list"
keys Return
pdf="$home/jazz list.pdf"
tries=0
while [ ! -s "$pdf" ]; do
  tries=$((tries + 1))
  [ $tries -gt 50 ] && fail "no PDF at $pdf"
  sleep 0.1
done
text=$(pdftotext -layout "$pdf" - | tr -s ' \n\f' '   ' | sed 's/^ //')
case $text in
  "Sonafile - JAZZ.SFD Artist: Artist 1 Title: Album 1 "*) ;;
  *) fail "the first page does not start with the header and the first record: $text" ;;
esac
case $text in *"Page 1 Sonafile - JAZZ.SFD Artist: Artist 8 "*"Artist 20 Title: Album 20"*"Page 3 ") ;;
  *) fail "the pages do not follow: $text" ;;
esac
printf '%s\n' "Printed the twenty records on three pages into $pdf."
if command -v pdftoppm >/dev/null 2>&1; then
  pdftoppm -f 1 -l 1 -r 50 -png -singlefile "$pdf" "$(dirname "$sonafile")/print_smoke_page" && \
    echo "Page: $(dirname "$sonafile")/print_smoke_page.png"
fi
keys alt+f x
ended "File > Exit"
exit 0
