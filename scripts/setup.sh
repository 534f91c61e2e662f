#!/usr/bin/env bash
# Installs what building, running and testing Tolva PIM needs on Debian 12. Run as root (or with
# sudo available); packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-wayland qt6-svg-dev libgl-dev libsodium-dev libwmf-dev libxcb1-dev libcanberra-dev libglib2.0-dev
  libical-dev
  sound-theme-freedesktop libcanberra-pulse
  fonts-liberation
  libgtest-dev libgmock-dev
  poppler-utils
  locales
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils dbus-daemon at-spi2-core clang libclang-rt-14-dev
             pulseaudio pulseaudio-utils openbox xfwm4 weston python3-icalendar python3-vobject e2fsprogs mount
             appstream desktop-file-utils libxcb-damage0-dev libsm-dev libice-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run once more under German number settings (a decimal comma, "." grouping), and the
# end-to-end run under British ones; both locales must exist for the C library to take them.
wanted_locales=(de_DE.UTF-8 en_GB.UTF-8)
generate=()
for l in "${wanted_locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || generate+=("$l")
done
if ((${#generate[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  for l in "${generate[@]}"; do
    grep -q "^# *$l UTF-8" /etc/locale.gen && $sudo sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
fi
