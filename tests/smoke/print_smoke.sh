#!/bin/sh
# Printing in a real window (the sdl host) under Xvfb, with a window manager when openbox is
# there, driven by keys as a new user would: File > Printer setup, the PDF printer on FILE:, File >
# Print with the header and page numbers, a file name typed, and the PDF read back.
# Exit 77 (skipped) where Xvfb, xdotool or pdftotext is missing.
set -u
sonafile=${1:?usage: print_smoke.sh PATH-TO-SONAFILE}
case $sonafile in /*) ;; *) sonafile=$PWD/$sonafile ;; esac

here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_session.sh"
smoke_require Xvfb xdotool pdftotext
smoke_begin print
start_xvfb
start_openbox

# Twenty records in the home folder; WIN.INI with both printers on FILE: and Letter paper.
home="$work/home"
mkdir -p "$home" "$work/windows"
i=1
while [ $i -le 20 ]; do record "Artist $i" "Album $i"; i=$((i + 1)); done >"$home/jazz.sfd"
printf '%s\n' '[windows]' 'device=PostScript Printer,PSDRV,FILE:' 'NullPort=None' '[devices]' \
  'PDF Printer=PDFDRV,FILE:' 'PostScript Printer=PSDRV,FILE:' '[PDF Printer,FILE:]' 'Paper=Letter' >"$work/windows/WIN.INI"

start() {
  (cd "$home" && HOME="$home" SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows" exec "$sonafile" jazz.sfd) \
    >"$work/program.log" 2>&1 &
  program_pid=$!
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
program_ends "File > Exit"
exit 0
