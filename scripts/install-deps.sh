#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent and quick when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  qt6-websockets-dev qt6-httpserver-dev qt6-charts-dev qt6-svg-dev
  qt6-image-formats-plugins qt6-l10n-tools
  qcoro-qt6-dev qtkeychain-qt6-dev libqrencode-dev
  libbenchmark-dev
  dbus dbus-x11 gnome-keyring libsecret-tools zbar-tools poppler-utils openssl
  fonts-dejavu-core time
  g++-mingw-w64-x86-64-posix
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
