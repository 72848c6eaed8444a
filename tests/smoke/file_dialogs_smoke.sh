#!/bin/sh
# The file dialogs in a real window (the sdl host) under Xvfb, with a window manager when openbox
# is there, driven by keys as a new user would: start with no file, open a collection from the
# home folder through File Open, save a copy under a new name in another folder through File
# Save As, exit, start again, and File Open shows that folder.
# Exit 77 (skipped) where Xvfb or xdotool is missing.
set -u
sonafile=${1:?usage: file_dialogs_smoke.sh PATH-TO-SONAFILE}
case $sonafile in /*) ;; *) sonafile=$PWD/$sonafile ;; esac

here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_session.sh"
smoke_require Xvfb xdotool
smoke_begin files
start_xvfb
start_openbox

# A home folder with a collection of two records in Music and an empty Backups folder.
home="$work/home"
mkdir -p "$home/Music" "$home/Backups" "$work/windows"
{ record "Nina Vale" "Low Tide"; record "The Quiet Hours" "Northern Lights"; } >"$home/Music/My Rock.sfd"

start() {
  (cd "$home" && HOME="$home" SDL_VIDEODRIVER=x11 SONAFILE_WINDIR="$work/windows" exec "$sonafile") \
    >"$work/program.log" 2>&1 &
  program_pid=$!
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
program_ends "File > Exit"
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
program_ends "File > Exit"
exit 0
