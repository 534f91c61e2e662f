#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a user gets: the program with its
# pictures, the launcher that starts it in a per-user data folder, the desktop entry that opens
# vCard files with it, the metainfo file software centres read, and the icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
# The program's locks lie in the runtime folder: one of this test's own, so that no test running
# alongside meets them.
mkdir -m 700 "$prefix/runtime"
export XDG_RUNTIME_DIR="$prefix/runtime"

desktop=share/applications/org.tolva.Tolva.desktop
metainfo=share/metainfo/org.tolva.Tolva.metainfo.xml
for f in bin/tolva libexec/tolva/tolva libexec/tolva/tolva-metafile $desktop $metainfo share/icons/hicolor/64x64/apps/tolva.png \
         libexec/tolva/Face0.ico libexec/tolva/Face3.ico libexec/tolva/No000.ico libexec/tolva/No007.ico; do
  [[ -e "$prefix/$f" ]] || { echo "missing after install: $f"; exit 1; }
done
# The desktop entry opens vCard files with the program, which takes them as its arguments, and the
# description that software centres show names it; both as the desktop's own tools read them.
grep -q '^Exec=tolva %F$' "$prefix/$desktop" || { echo "the desktop entry does not pass the files"; exit 1; }
grep -q '^Icon=tolva$' "$prefix/$desktop" || { echo "the desktop entry names another icon"; exit 1; }
grep -q '^MimeType=text/vcard;text/x-vcard;$' "$prefix/$desktop" || { echo "the desktop entry does not open vCard files"; exit 1; }
desktop-file-validate "$prefix/$desktop" || { echo "the desktop entry does not validate"; exit 1; }
appstreamcli validate --no-net "$prefix/$metainfo" >"$prefix/appstream.log" 2>&1 ||
  { cat "$prefix/appstream.log"; echo "the metainfo file does not validate"; exit 1; }
grep -q '<launchable type="desktop-id">org.tolva.Tolva.desktop</launchable>' "$prefix/$metainfo" ||
  { echo "the metainfo file does not name the desktop entry"; exit 1; }

# The metafile player lies beside the program, which starts it from there, and plays a metafile.
player_out=$(printf '\x01\x00\x09\x00\x00\x03\x0c\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00' |
             "$prefix/libexec/tolva/tolva-metafile"; echo "status $?")
[[ "$player_out" == *"status "[02] ]] || { echo "the installed metafile player does not run: $player_out"; exit 1; }

# Without a display the launcher still makes the data folder, and the program says why it stops.
home="$prefix/home"
mkdir -p "$home"
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_DATA_HOME= "$prefix/bin/tolva" 2>&1)
status=$?
set -e
[[ $status -ne 0 ]] || { echo "started without a display"; exit 1; }
[[ "$message" == *"no display"* ]] || { echo "unclear message: $message"; exit 1; }
[[ -d "$home/.local/share/tolva" ]] || { echo "no per-user data folder"; exit 1; }
# The terminal commands work on the same data folder without a display, with file names taken from
# where they were typed.
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Launcher;Test;;;\r\nEND:VCARD\r\n' >"$prefix/card.vcf"
(cd "$prefix" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME= "$prefix/bin/tolva" import card.vcf 2>/dev/null) ||
  { echo "the launcher's import failed"; exit 1; }
[[ $(stat -c %s "$home/.local/share/tolva/Records.Dat") -eq 2905 ]] || { echo "the import missed the data folder"; exit 1; }
(cd "$prefix" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME= "$prefix/bin/tolva" export vcard out.vcf) ||
  { echo "the launcher's export failed"; exit 1; }
grep -q '^N:Launcher;Test;;;' "$prefix/out.vcf" || { echo "the export is not where it was typed"; exit 1; }
# The calendar export opens the iCalendar library, which the program is not linked to, by its name.
(cd "$prefix" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME= "$prefix/bin/tolva" export ical out.ics) ||
  { echo "the launcher's calendar export failed"; exit 1; }
grep -q '^BEGIN:VCALENDAR' "$prefix/out.ics" || { echo "the calendar export wrote no calendar"; exit 1; }
# The Debian package carries the same files, and the fonts the windows are laid out in.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  (cd "$prefix" && cpack -G DEB -B "$prefix/deb" --config "$build/CPackConfig.cmake") >"$prefix/cpack.log" 2>&1 ||
    { cat "$prefix/cpack.log"; echo "cpack failed"; exit 1; }
  deb=$(ls "$prefix"/deb/*.deb)
  contents=$(dpkg-deb -c "$deb")
  for f in usr/bin/tolva usr/libexec/tolva/tolva usr/libexec/tolva/tolva-metafile usr/$desktop usr/$metainfo \
           usr/share/icons/hicolor/64x64/apps/tolva.png usr/libexec/tolva/Face0.ico usr/libexec/tolva/No007.ico; do
    grep -q " \./$f\$" <<<"$contents" || { echo "missing from the package: $f"; exit 1; }
  done
  dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation' || { echo "the package does not depend on its fonts"; exit 1; }
  dpkg-deb -f "$deb" Recommends | grep -q 'sound-theme-freedesktop' ||
    { echo "the package does not recommend the sounds its alarms play"; exit 1; }
  # The libraries opened by name when first needed are no library scan's to find.
  for lib in libcanberra0 libical3; do
    dpkg-deb -f "$deb" Depends | grep -q "$lib" || { echo "the package does not depend on $lib"; exit 1; }
  done
  # Metafiles are played by libwmf and drawn by Qt's SVG module, found by the shared-library scan.
  for lib in libwmf libqt6svg6; do
    dpkg-deb -f "$deb" Depends | grep -q "$lib" || { echo "the package does not depend on $lib"; exit 1; }
  done
fi
echo "install ok"
