#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Runs apt-get update only when something has to be installed.
set -euo pipefail
PKGS=(build-essential cmake pkg-config lld
      libsdl2-dev libsdl2-mixer-dev libpng-dev libjpeg-dev zlib1g-dev
      libvorbis-dev libogg-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      xvfb xauth x11-utils x11-apps xdotool)
missing=()
for p in "${PKGS[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages (run as root to install): ${missing[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
