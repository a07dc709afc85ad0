#!/usr/bin/env bash
# Builds dotkiln and its web page, makes the sample inputs from free fonts in
# sample/, turns them into a TrueType font with `dotkiln -batch` for the
# 16-dot font type, and draws a specimen picture and writes a specimen page of
# that font. Needs the packages of tools/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
fi
# The page is built where its tools are (tools/install-deps.sh installs them);
# without them the configure step said why, and the demo goes on without it.
targets=(dotkiln)
if cmake --build build --target help | grep -qx '\.\.\. dotkiln_web'; then targets+=(dotkiln_web); fi
cmake --build build -j "$(nproc)" --target "${targets[@]}"

# Debian's interpreter, the one tools/install-deps.sh installs: another python3
# may come first on the PATH.
/usr/bin/python3 tools/checks/make_sample.py sample

cd sample
rm -rf out16
"$root/build/dotkiln" -batch -font_type 16 -config dotkiln16.json -image system_card.pce | tee out16.log
ttf=$(sed -n 's/^generated //p' out16.log | tail -n 1)
rm -f out16.log
if [ -z "$ttf" ] || [ ! -f "$ttf" ]; then
  echo "dotkiln reported no finished font" >&2
  exit 1
fi
# Every glyph of the finished font as FreeType draws it, enlarged; and a page
# on which a browser draws them from the font itself.
/usr/bin/python3 "$root/tools/checks/specimen.py" "$ttf" specimen16.png --page specimen16.html > /dev/null
echo
echo "The finished TrueType font is $root/sample/$ttf"
echo "Its specimen picture is $root/sample/specimen16.png"
echo "Its specimen page is $root/sample/specimen16.html"
if [ -f "$root/build/web/dotkiln.html" ]; then
  echo "The web page, which makes every font type's fonts from a card in the browser, is $root/build/web/dotkiln.html"
else
  echo "The web page was not built (the build's configure step says why)"
fi
echo "Open the pages in a web browser: this command installs none (apt-get install chromium, or firefox-esr)."
