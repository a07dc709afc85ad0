#!/usr/bin/env bash
# Installs the Debian packages that building, the sample job, its specimen
# picture and page (python3-brotli: fontTools writes the page's WOFF2 with it),
# and the tests need (libwoff-dev: dotkiln's own WOFF2, with brotli;
# python3-debian: the package's copyright file is made from the copyright files
# of the Debian packages it holds files from; unicode-data: the build reads
# Unicode's VerticalOrientation.txt for the fonts' vertical forms); tools/install-test-deps.sh adds
# the ones only the finished-font, browser, man page and package checks use.
# Last, the web page that ships beside the program (web/):
# tools/install-web-deps.sh installs emscripten and builds brotli and woff2
# for WebAssembly from their Debian source packages (adding deb-src entries
# to apt's sources for them).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y \
  cmake make g++ clang libclang-rt-14-dev pkg-config \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  nlohmann-json3-dev libutf8proc-dev libwoff-dev \
  potrace fontforge-nox fonttools python3 python3-fonttools python3-freetype python3-pil python3-brotli python3-debian \
  xfonts-shinonome pcf2bdf unicode-data
bash "$(dirname "$0")/install-web-deps.sh"
