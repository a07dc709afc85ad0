# The Debian source packages that the cross builds compile their libraries
# from, and the static libraries and pkg-config files they make of them.
# Sourced by tools/install-windows-deps.sh and tools/install-web-deps.sh,
# which set SUDO, deps_dir (sources and objects), prefix (the libraries),
# archiver and build_name.

# Adds deb-src entries beside the entry of this release's main archive,
# copied from it so the mirror and the signing key stay the same.
enable_source_packages() {
  local codename entry file line
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if apt-get indextargets --format '$(RELEASE)' 'Created-By: Sources' | grep -qx "$codename"; then
    return
  fi
  entry=$(apt-get indextargets --format '$(RELEASE) $(SOURCESENTRY)' 'Created-By: Packages' \
            | awk -v release="$codename" '$1 == release { print $2; exit }')
  if [ -z "$entry" ]; then
    echo "no apt source for Debian $codename found; cannot fetch source packages" >&2
    exit 1
  fi
  file=${entry%:*}
  line=${entry##*:}
  case "$file" in
    *.sources)
      # The deb822 stanza that holds the entry, with Types changed to deb-src.
      awk -v target="$line" '
        function emit() { if (stanza_start && stanza_start <= target && target < NR) printf "%s", stanza }
        /^[[:space:]]*$/ { emit(); stanza = ""; stanza_start = 0; next }
        { if (!stanza_start) stanza_start = NR
          stanza = stanza ($0 ~ /^Types:/ ? "Types: deb-src" : $0) "\n" }
        END { NR++; emit() }' "$file" | $SUDO tee /etc/apt/sources.list.d/dotkiln-deb-src.sources >/dev/null
      ;;
    *)
      sed -n "${line}p" "$file" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' \
        | $SUDO tee /etc/apt/sources.list.d/dotkiln-deb-src.list >/dev/null
      ;;
  esac
  $SUDO apt-get update
}

# The source package `name` at `version` (a version source_version chose),
# unpacked afresh in $deps_dir/src; prints its folder. --only-source: without
# it apt takes a name that is also a binary package's (brotli) for that
# package and asks for the binary's version, which a security update makes
# one no deb-src entry holds.
fetch_source() {
  local name=$1 version=$2
  mkdir -p "$deps_dir/src"
  (cd "$deps_dir/src" && rm -rf "$name"-* "$name"_* && apt-get source --only-source -q "$name=$version" >&2)
  find "$deps_dir/src" -maxdepth 1 -type d -name "$name-*" | head -n 1
}

# The newest version of source package `name` that the deb-src entries can
# fetch.
source_version() {
  local versions version
  versions=$(apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -ruV)
  if [ -z "$versions" ]; then
    $SUDO apt-get update >&2
    versions=$(apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -ruV)
  fi
  for version in $versions; do
    if apt-get source --only-source --print-uris -qq "$1=$version" >/dev/null 2>&1; then
      echo "$version"
      return
    fi
  done
  echo "no source package of $1 can be fetched from apt's deb-src entries" >&2
  exit 1
}

# Compiles the files after the library name and compiler into a static
# library of the prefix, with the flags in compile_flags and the archiver in
# archiver.
static_library() {
  local library=$1 compiler=$2 objects=() file object
  shift 2
  rm -rf "$deps_dir/objects/$library"
  mkdir -p "$deps_dir/objects/$library"
  for file in "$@"; do
    object=$deps_dir/objects/$library/$(basename "${file%.*}").o
    "$compiler" "${compile_flags[@]}" -c "$file" -o "$object"
    objects+=("$object")
  done
  rm -f "$prefix/lib/lib$library.a"
  "$archiver" rcs "$prefix/lib/lib$library.a" "${objects[@]}"
}

# A pkg-config file for static libraries of the prefix, described as build_name.
write_pc() {
  local name=$1 version=$2 description=$3 libs=$4
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $description, $build_name
Version: ${version%%-*}
Libs: -L\${libdir} $libs
Cflags: -I\${includedir}
EOF
}
