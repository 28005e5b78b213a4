#!/usr/bin/env bash
# Puts together what a user installs, from a Windows build's bin directory:
#
#   package.sh stage BIN_DIR DIR 'C:\WINDOWS\PATH\OF\DIR'
#                                   the files in DIR; the sample desktop's
#                                   icons start DIR's VIMBREL.EXE by that path
#   package.sh zip BIN_DIR OUT.zip  the zip: one folder Vimbrel\, laid out for
#                                   C:\Vimbrel (see package/README.TXT)
#
# The migrate utility (with groupserver.exe, which stands in for Program
# Manager where there is none) and the help files go in when the build has
# them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

usage() { echo "usage: package.sh stage BIN DIR WINDOWS-DIR | zip BIN OUT.zip" >&2; exit 2; }

# Text files for Windows users: CR LF line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

stage() {
  local bin=$1 dir=$2 win_dir=$3 f
  mkdir -p "$dir"
  for f in VIMBREL.EXE POMMICK.EXE CTL3D.DLL; do
    [ -f "$bin/$f" ] || { echo "package.sh: $bin/$f is missing; build first (make win)" >&2; exit 1; }
    cp "$bin/$f" "$dir/"
  done
  for f in VLMIGRAT.EXE groupserver.exe VIMBREL.HLP VLMIGRAT.HLP; do
    if [ -f "$bin/$f" ]; then cp "$bin/$f" "$dir/"; fi
  done
  # The help's HTML pages, for systems without a viewer of help files.
  for f in VIMBREL-help VLMIGRAT-help; do
    if [ -d "$bin/$f" ]; then rm -rf "${dir:?}/$f"; cp -r "$bin/$f" "$dir/"; fi
  done
  # Without their symbols: a user's copy needs none, and they are most of
  # each file.
  if command -v x86_64-w64-mingw32-strip >/dev/null; then
    for f in "$dir"/*.EXE "$dir"/*.exe "$dir"/*.DLL; do
      if [ -f "$f" ]; then x86_64-w64-mingw32-strip "$f"; fi
    done
  fi
  crlf "$root/package/README.TXT" "$dir/README.TXT"
  crlf "$root/scripts/demo/VIMBREL.INI" "$dir/VIMBREL.INI"
  "$here/demo/write-desktop" "$root/scripts/demo/VIMBREL.INI" "$win_dir\\VIMBREL.EXE" >"$dir/POMMICK.INI"
}

[ $# -ge 1 ] || usage
case $1 in
  stage)
    [ $# -eq 4 ] || usage
    stage "$2" "$3" "$4" ;;
  zip)
    [ $# -eq 3 ] || usage
    out=$(realpath -m "$3")
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    stage "$2" "$tmp/Vimbrel" 'C:\Vimbrel'
    rm -f "$out"
    mkdir -p "$(dirname "$out")"
    (cd "$tmp" && zip -q -r -X "$out" Vimbrel)
    echo "$out:"
    unzip -l "$out" | sed -n '4,$p' | awk 'NF == 4 && $4 != "" { print "  " $4 }' ;;
  *) usage ;;
esac
