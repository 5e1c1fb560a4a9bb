#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need (only what is missing).
set -euo pipefail
PKGS=(cmake g++ ninja-build pkg-config
      qt6-base-dev qt6-serialport-dev libqcustomplot-dev libqcustomplot2.1-qt6
      libcurl4-openssl-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
      python3-pyftpdlib xvfb x11-apps imagemagick locales poppler-utils)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# A locale with ',' as decimal separator for the locale tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
  if [ -f /etc/locale.gen ] && [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null 2>&1 || true
  fi
fi
