#!/usr/bin/env bash
# Puts together what a user installs, from a Windows build's bin directory:
#
#   package.sh stage BIN_DIR DIR 'C:\WINDOWS\PATH\OF\DIR'
#                                   the files in DIR; the sample desktop's
#                                   icons start DIR's VIMBREL.EXE by that path
#   package.sh zip BIN_DIR OUT.zip  the zip: one folder Vimbrel\, laid out for
#                                   C:\Vimbrel (see package/README.TXT)
#
# The files: both programs, our Pommick, CTL3D.DLL, the group server (which
# stands in for Program Manager where there is none), the help files and
# their HTML pages, the read-me, the settings description as text
# (SETTINGS.TXT, from docs/SETTINGS.md) and the sample VIMBREL.INI and
# POMMICK.INI. The build's target package_programs makes what comes from
# BIN_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

usage() { echo "usage: package.sh stage BIN DIR WINDOWS-DIR | zip BIN OUT.zip" >&2; exit 2; }

# Text files for Windows users: CR LF line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

# A Markdown text as plain text: no code marks, links as their words, a
# heading underlined, a table's rows without their outer bars and without
# the rule line.
plain_text() {
  sed -E 's/`//g; s/\[([^]]*)\]\([^)]*\)/\1/g; /^\|[-| ]+\|$/d; s/^\| (.*) \|$/\1/' "$1" | awk '
    /^#+ / { t = $0; sub(/^#+ /, "", t); u = t; gsub(/./, (/^# / ? "=" : "-"), u); print t; print u; next }
    { print }'
}

stage() {
  local bin=$1 dir=$2 win_dir=$3 f
  mkdir -p "$dir"
  for f in VIMBREL.EXE VLMIGRAT.EXE POMMICK.EXE CTL3D.DLL groupserver.exe VIMBREL.HLP \
           VLMIGRAT.HLP VIMBREL-help/index.html VLMIGRAT-help/index.html; do
    [ -f "$bin/$f" ] || { echo "package.sh: $bin/$f is missing; build first (make package-programs)" >&2; exit 1; }
  done
  for f in VIMBREL.EXE VLMIGRAT.EXE POMMICK.EXE CTL3D.DLL groupserver.exe VIMBREL.HLP \
           VLMIGRAT.HLP; do
    cp "$bin/$f" "$dir/"
  done
  # The help's HTML pages, for systems without a viewer of help files.
  for f in VIMBREL-help VLMIGRAT-help; do
    rm -rf "${dir:?}/$f"; cp -r "$bin/$f" "$dir/"
  done
  # Without their symbols: a user's copy needs none, and they are most of
  # each file.
  if command -v x86_64-w64-mingw32-strip >/dev/null; then
    for f in "$dir"/*.EXE "$dir"/*.exe "$dir"/*.DLL; do
      if [ -f "$f" ]; then x86_64-w64-mingw32-strip "$f"; fi
    done
  fi
  crlf "$root/package/README.TXT" "$dir/README.TXT"
  plain_text "$root/docs/SETTINGS.md" >"$dir/SETTINGS.md.txt"
  crlf "$dir/SETTINGS.md.txt" "$dir/SETTINGS.TXT"
  rm -f "$dir/SETTINGS.md.txt"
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
