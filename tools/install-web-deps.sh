#!/usr/bin/env bash
# Sets up the build of the web page (web/): installs Debian's emscripten and
# builds the libraries the page's WebAssembly links (brotli and woff2, for the
# WOFF2) from their Debian source packages with it, into a prefix with the
# package files the page's build finds. Called by tools/install-deps.sh.
#
#   tools/install-web-deps.sh          install what is missing
#   tools/install-web-deps.sh --check  only say whether all is in place
#
# A step is skipped when its result is already there for the same Debian
# package versions; remove build-web-deps/ to force a rebuild.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
deps_dir=${DOTKILN_WEB_DEPS:-$repo/build-web-deps}
prefix=$deps_dir/prefix
check_only=no
[ "${1:-}" = "--check" ] && check_only=yes

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
# Debian's emscripten finds its own JavaScript modules only through Debian's
# Node.js; another Node.js first on the PATH needs to be shown where they are.
export NODE_PATH=/usr/share/nodejs
archiver=emar
build_name="static WebAssembly build"
# shellcheck source=tools/debian_sources.sh
. "$repo/tools/debian_sources.sh"

# dpkg-dev unpacks the source packages; pkg-config finds the libraries.
packages=(emscripten dpkg-dev pkg-config)

installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }
missing_packages() {
  local package
  for package in "${packages[@]}"; do installed "$package" || echo "$package"; done
}
stamp_matches() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

# brotli and woff2, built as tools/install-windows-deps.sh builds them for
# Windows, here with emscripten's compilers.
build_woff2() {
  local brotli_version woff2_version stamp=$prefix/lib/woff2.stamp brotli woff2
  brotli_version=$(source_version brotli)
  woff2_version=$(source_version woff2)
  stamp_matches "$stamp" "$brotli_version $woff2_version $(dpkg-query -W -f='${Version}' emscripten)" && return
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/share/licenses"
  brotli=$(fetch_source brotli "$brotli_version")
  compile_flags=(-Os -I"$brotli/c/include")
  static_library brotlicommon emcc "$brotli"/c/common/*.c
  static_library brotlienc emcc "$brotli"/c/enc/*.c
  rm -rf "$prefix/include/brotli"
  cp -r "$brotli/c/include/brotli" "$prefix/include/"
  cp "$brotli/LICENSE" "$prefix/share/licenses/brotli.LICENSE"
  write_pc libbrotlicommon "$brotli_version" "brotli common" "-lbrotlicommon"
  write_pc libbrotlienc "$brotli_version" "brotli encoder" "-lbrotlienc -lbrotlicommon"

  woff2=$(fetch_source woff2 "$woff2_version")
  compile_flags=(-Os -std=c++11 -I"$woff2/include" -I"$prefix/include" -D__STDC_FORMAT_MACROS)
  static_library woff2common em++ "$woff2"/src/{table_tags,variable_length,woff2_common}.cc
  static_library woff2enc em++ "$woff2"/src/{font,glyph,normalize,transform,woff2_enc}.cc
  rm -rf "$prefix/include/woff2"
  cp -r "$woff2/include/woff2" "$prefix/include/"
  cp "$woff2/LICENSE" "$prefix/share/licenses/woff2.LICENSE"
  write_pc libwoff2enc "$woff2_version" "WOFF2 encoder" "-lwoff2enc -lwoff2common -lbrotlienc -lbrotlicommon"
  echo "$brotli_version $woff2_version $(dpkg-query -W -f='${Version}' emscripten)" >"$stamp"
}

check() {
  local problems=0 file
  [ -z "$(missing_packages)" ] || { echo "missing Debian packages:" $(missing_packages); problems=1; }
  for file in "$prefix/lib/libwoff2enc.a" "$prefix/lib/pkgconfig/libwoff2enc.pc" \
              "$prefix/share/licenses/woff2.LICENSE" "$prefix/share/licenses/brotli.LICENSE"; do
    [ -f "$file" ] || { echo "missing $file"; problems=1; }
  done
  return $problems
}

if [ "$check_only" = yes ]; then
  check && echo "web page build dependencies are in place in $deps_dir"
  exit
fi

start=$(date +%s)
missing=$(missing_packages)
if [ -n "$missing" ]; then
  $SUDO apt-get update
  # shellcheck disable=SC2086
  $SUDO apt-get install -y $missing
fi
enable_source_packages
echo "Debian packages: $(( $(date +%s) - start ))s"
start=$(date +%s); build_woff2; echo "brotli and woff2 for WebAssembly: $(( $(date +%s) - start ))s"
check
echo "WebAssembly prefix: $prefix"
