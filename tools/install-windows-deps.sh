#!/usr/bin/env bash
# Sets up the Windows cross build: installs the MinGW-w64 compiler and Wine from
# Debian, then builds the libraries dotkiln links (utf8proc, brotli, woff2,
# GoogleTest) with
# that compiler into a cross prefix and copies the header-only nlohmann-json
# there, with the package files that cmake/mingw-w64-x86_64.cmake finds.
#
#   tools/install-windows-deps.sh          install what is missing
#   tools/install-windows-deps.sh --check  only say whether all is in place
#
# Each step is skipped when its result is already there for the same Debian
# package version; remove build-windows-deps/ to force a rebuild.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
deps_dir=${DOTKILN_WINDOWS_DEPS:-$repo/build-windows-deps}
prefix=$deps_dir/prefix
export WINEPREFIX=$deps_dir/wine
triple=x86_64-w64-mingw32
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
check_only=no
[ "${1:-}" = "--check" ] && check_only=yes

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
archiver=$triple-ar
build_name="static MinGW-w64 build"
# shellcheck source=tools/debian_sources.sh
. "$repo/tools/debian_sources.sh"

# The zip's NOTICE.txt takes the licences of what dotkiln.exe links from the
# Debian copyright files of these packages (read with python3-debian), and
# the input kit is made from xfonts-shinonome with pcf2bdf and FontForge.
# Wine opens a console window of a program's own (the test of the wait for
# Enter) only on a display: xvfb-run gives it a virtual one.
packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth cmake make pkg-config
          nlohmann-json3-dev googletest dpkg-dev
          libutf8proc-dev libbrotli-dev libwoff-dev python3-debian
          python3 xfonts-shinonome pcf2bdf fontforge-nox)

elapsed() { echo "$(( $(date +%s) - $1 ))s"; }
package_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }
# A stamp file holds the version a step was done for, so an upgrade redoes it.
stamp_matches() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

missing_packages() {
  local package
  for package in "${packages[@]}"; do
    [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || echo "$package"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages)
  if [ -n "$missing" ]; then
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y $missing
  fi
  enable_source_packages
}

# utf8proc: Debian ships no MinGW build, so its source package's single C file
# is compiled into a static library with a pkg-config file beside it.
build_utf8proc() {
  local version source_dir stamp=$prefix/lib/utf8proc.stamp
  version=$(apt-cache showsrc utf8proc | awk '/^Version:/ { print $2; exit }')
  if [ -z "$version" ]; then  # deb-src entries present but their lists not fetched yet
    $SUDO apt-get update
    version=$(apt-cache showsrc utf8proc | awk '/^Version:/ { print $2; exit }')
  fi
  stamp_matches "$stamp" "$version" && return
  mkdir -p "$deps_dir/src" "$prefix/lib/pkgconfig" "$prefix/include"
  (cd "$deps_dir/src" && rm -rf utf8proc-* utf8proc_* && apt-get source --only-source -q utf8proc="$version")
  source_dir=$(find "$deps_dir/src" -maxdepth 1 -type d -name 'utf8proc-*' | head -n 1)
  local object=$deps_dir/src/utf8proc.o
  # UTF8PROC_STATIC: without it the header declares every function dllimport.
  $triple-gcc-posix -O2 -DUTF8PROC_STATIC -c "$source_dir/utf8proc.c" -o "$object"
  rm -f "$prefix/lib/libutf8proc.a"
  $triple-ar rcs "$prefix/lib/libutf8proc.a" "$object"
  cp "$source_dir/utf8proc.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/libutf8proc.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libutf8proc
Description: UTF-8 processing C library, static MinGW-w64 build
Version: ${version%%-*}
Libs: -L\${libdir} -lutf8proc
Cflags: -I\${includedir} -DUTF8PROC_STATIC
EOF
  echo "$version" >"$stamp"
}

# brotli and woff2, for dotkiln's own WOFF2: compiled from their source
# packages' files into static libraries, as utf8proc, so that dotkiln.exe
# needs no DLL of theirs. woff2 is built without NOISY_LOGGING, which would
# print a line to standard error for every font it compresses.
build_woff2() {
  local brotli_version woff2_version stamp=$prefix/lib/woff2.stamp brotli woff2
  brotli_version=$(source_version brotli)
  woff2_version=$(source_version woff2)
  stamp_matches "$stamp" "$brotli_version $woff2_version" && return
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/share/licenses"
  brotli=$(fetch_source brotli "$brotli_version")
  compile_flags=(-O2 -I"$brotli/c/include")
  static_library brotlicommon $triple-gcc-posix "$brotli"/c/common/*.c
  static_library brotlienc $triple-gcc-posix "$brotli"/c/enc/*.c
  static_library brotlidec $triple-gcc-posix "$brotli"/c/dec/*.c
  rm -rf "$prefix/include/brotli"
  cp -r "$brotli/c/include/brotli" "$prefix/include/"
  cp "$brotli/LICENSE" "$prefix/share/licenses/brotli.LICENSE"
  write_pc libbrotlicommon "$brotli_version" "brotli common" "-lbrotlicommon"
  write_pc libbrotlienc "$brotli_version" "brotli encoder" "-lbrotlienc -lbrotlicommon"
  write_pc libbrotlidec "$brotli_version" "brotli decoder" "-lbrotlidec -lbrotlicommon"

  woff2=$(fetch_source woff2 "$woff2_version")
  compile_flags=(-O2 -std=c++11 -I"$woff2/include" -I"$prefix/include" -D__STDC_FORMAT_MACROS)
  static_library woff2common $triple-g++-posix "$woff2"/src/{table_tags,variable_length,woff2_common}.cc
  static_library woff2enc $triple-g++-posix "$woff2"/src/{font,glyph,normalize,transform,woff2_enc}.cc
  static_library woff2dec $triple-g++-posix "$woff2"/src/{woff2_dec,woff2_out}.cc
  rm -rf "$prefix/include/woff2"
  cp -r "$woff2/include/woff2" "$prefix/include/"
  cp "$woff2/LICENSE" "$prefix/share/licenses/woff2.LICENSE"
  write_pc libwoff2enc "$woff2_version" "WOFF2 encoder" "-lwoff2enc -lwoff2common -lbrotlienc -lbrotlicommon"
  write_pc libwoff2dec "$woff2_version" "WOFF2 decoder" "-lwoff2dec -lwoff2common -lbrotlidec -lbrotlicommon"
  echo "$brotli_version $woff2_version" >"$stamp"
}

# nlohmann-json is header-only: the Debian headers and CMake package files
# serve as they are, copied so the cross build finds them inside the prefix.
copy_nlohmann_json() {
  local version config_dir stamp=$prefix/share/nlohmann_json.stamp
  version=$(package_version nlohmann-json3-dev)
  stamp_matches "$stamp" "$version" && return
  config_dir=$(dirname "$(dpkg -L nlohmann-json3-dev | grep '/nlohmann_jsonConfig.cmake$' | head -n 1)")
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$prefix/include/"
  # The targets file finds the include folder relative to its own place,
  # three levels up: share/cmake/nlohmann_json keeps that pointing into the prefix.
  cp -r "$config_dir" "$prefix/share/cmake/nlohmann_json"
  echo "$version" >"$stamp"
}

build_googletest() {
  local version stamp=$prefix/lib/googletest.stamp build_dir=$deps_dir/googletest-build
  version=$(package_version googletest)
  stamp_matches "$stamp" "$version" && return
  rm -rf "$build_dir"
  # Windows threads instead of pthreads: GoogleTest's own Windows code path.
  cmake -S /usr/src/googletest -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=ON
  cmake --build "$build_dir" -j "$(nproc)"
  cmake --install "$build_dir"
  echo "$version" >"$stamp"
}

# The Wine prefix the test programs run in; made once, because the first start
# of Wine spends most of a minute setting it up.
init_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return
  mkdir -p "$WINEPREFIX"
  # No Mono or Gecko: console test programs need neither, and they cannot be downloaded.
  if ! WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$deps_dir/wineboot.log" 2>&1; then
    cat "$deps_dir/wineboot.log" >&2
    exit 1
  fi
  wineserver -w
}

check() {
  local problems=0 missing
  missing=$(missing_packages)
  if [ -n "$missing" ]; then echo "missing Debian packages:" $missing; problems=1; fi
  for file in "$prefix/lib/libutf8proc.a" "$prefix/lib/pkgconfig/libutf8proc.pc" \
              "$prefix/lib/libwoff2enc.a" "$prefix/lib/pkgconfig/libwoff2enc.pc" \
              "$prefix/lib/libwoff2dec.a" "$prefix/lib/pkgconfig/libwoff2dec.pc" \
              "$prefix/include/nlohmann/json.hpp" "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" \
              "$prefix/lib/cmake/GTest/GTestConfig.cmake" "$WINEPREFIX/system.reg"; do
    [ -f "$file" ] || { echo "missing $file"; problems=1; }
  done
  return $problems
}

if [ "$check_only" = yes ]; then
  check && echo "Windows build dependencies are in place in $deps_dir"
  exit
fi

start=$(date +%s); install_packages; echo "Debian packages: $(elapsed "$start")"
start=$(date +%s); build_utf8proc; echo "utf8proc: $(elapsed "$start")"
start=$(date +%s); build_woff2; echo "brotli and woff2: $(elapsed "$start")"
start=$(date +%s); copy_nlohmann_json; echo "nlohmann-json: $(elapsed "$start")"
start=$(date +%s); build_googletest; echo "GoogleTest: $(elapsed "$start")"
start=$(date +%s); init_wine_prefix; echo "Wine prefix: $(elapsed "$start")"
check
echo "cross prefix: $prefix"
