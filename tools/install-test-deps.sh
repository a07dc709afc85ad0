#!/usr/bin/env bash
# Installs the Debian packages that only the tests need, after tools/install-deps.sh:
# the font clients the finished-font check runs (OpenType Sanitizer, HarfBuzz,
# fontconfig), Chromium for the browser check of the specimen page, groff for
# the man page check, dpkg-dev and man-db for the package check, and pefile
# for the check of dotkiln.exe's manifest.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y \
  opentype-sanitizer libharfbuzz-bin fontconfig chromium \
  groff-base dpkg-dev man-db python3-pefile
