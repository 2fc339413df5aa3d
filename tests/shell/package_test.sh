#!/usr/bin/env bash
# The Debian package: CPack builds it from the install rules into a temporary folder.
# lintian finds no error and no warning in it; its Depends names exactly the packages of
# the shared libraries that its binaries load; unpacked with dpkg-deb -x it holds the
# stripped binary, window module and PNG writer, the compressed manual page, a desktop
# entry and AppStream metadata that their validators accept, the icon, the copyright
# file and the changelog, and the binary from there answers --version and runs a
# headless script that writes a screenshot.
set -euo pipefail
binary="$1"
build_dir="$(cd "$(dirname "$binary")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian appstreamcli desktop-file-validate dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps test)"
done

cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(find "$work/out" -maxdepth 1 -name 'morvante_*.deb' | head -n 1)"
[ -n "$deb" ] || fail "no .deb made"
[ "$(dpkg-deb --field "$deb" Package)" = morvante ] || fail "package name: $(dpkg-deb --field "$deb" Package)"
grep -qE '^[^<>]+ <[^ @<>]+@[^ @<>]+>$' <<<"$(dpkg-deb --field "$deb" Maintainer)" ||
  fail "Maintainer is not 'Name <address>': $(dpkg-deb --field "$deb" Maintainer)"

# lintian as Debian's archive runs it, every tag of level error or warning a failure.
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' "$work/lintian.log"; then
  cat "$work/lintian.log" >&2
  fail "lintian reports errors or warnings (status $status)"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
metainfo=usr/share/metainfo/org.example.morvante.metainfo.xml
for f in usr/bin/morvante usr/lib/morvante/morvante-window.so usr/lib/morvante/morvante-png.so \
         usr/share/man/man1/morvante.1.gz \
         usr/share/applications/morvante.desktop usr/share/icons/hicolor/scalable/apps/morvante.svg \
         "$metainfo" usr/share/doc/morvante/copyright usr/share/doc/morvante/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package lacks $f"
done
[ ! -e "$root/usr/share/man/man1/morvante.1" ] || fail "an uncompressed manual page beside the compressed one"

# The binaries stripped, and none carries its own libpng, zlib or C++ runtime.
for f in usr/bin/morvante usr/lib/morvante/morvante-window.so usr/lib/morvante/morvante-png.so; do
  ! readelf -S "$root/$f" | grep -qE '\.symtab|\.debug_' || fail "$f is not stripped"
  ! readelf --dyn-syms -W "$root/$f" | grep -qE ' (png_create_write_struct|deflateInit2_|_ZSt9terminatev)$' ||
    fail "$f defines libpng, zlib or C++ runtime symbols of its own"
done

# The manual page and the changelog: gzip at its best compression (XFL 2), without the
# file's name (FLG bit 3) or time, so that the same text always gives the same bytes.
for f in usr/share/man/man1/morvante.1.gz usr/share/doc/morvante/changelog.gz; do
  gzip -t "$root/$f" || fail "$f is not gzip"
  read -r flags mtime xfl < <(od -An -tu1 -j3 -N6 "$root/$f" | awk '{print $1, $2 + $3 + $4 + $5, $6}')
  [ $((flags & 8)) -eq 0 ] && [ "$mtime" -eq 0 ] && [ "$xfl" -eq 2 ] ||
    fail "$f: not made with gzip -n -9 (flags $flags, time $mtime, XFL $xfl)"
done
zcat "$root/usr/share/doc/morvante/changelog.gz" | head -n 1 |
  grep -qE "^morvante \($(dpkg-deb --field "$deb" Version | sed 's/\./\\./g')\) " ||
  fail "the changelog's first entry is not this version"
head -n 1 "$root/usr/share/doc/morvante/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

# The desktop entry: one main category, the icon library and the Trash, files given.
desktop="$root/usr/share/applications/morvante.desktop"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 && [ ! -s "$work/desktop.log" ] ||
  { cat "$work/desktop.log" >&2; fail "desktop-file-validate"; }
grep -qx 'Exec=morvante --library --trash %F' "$desktop" || fail "desktop entry Exec: $(grep '^Exec=' "$desktop")"
main_categories="$(grep '^Categories=' "$desktop" | cut -d= -f2 | tr ';' '\n' |
  grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)"
[ "$main_categories" -eq 1 ] || fail "the desktop entry names $main_categories main categories"

# The AppStream metadata, alone and with the desktop entry it launches.
appstreamcli validate --no-net --no-color "$root/$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net --no-color "$root" >>"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }
! grep -qE '^[EW]: ' "$work/appstream.log" || { cat "$work/appstream.log" >&2; fail "appstream errors or warnings"; }

# Depends: the packages that own the libraries the binaries name as NEEDED, each of
# them, and nothing else.
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
needed="$(for f in usr/bin/morvante usr/lib/morvante/morvante-window.so usr/lib/morvante/morvante-png.so; do
  readelf -d "$root/$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; done | sort -u)"
grep -qx 'libpng16.so.16' <<<"$needed" || fail "the PNG writer does not load the system's libpng: $needed"
grep -qx 'libstdc++.so.6' <<<"$needed" || fail "the binaries do not load the system's C++ runtime: $needed"
owners=""
for lib in $needed; do
  owner="$(dpkg -S "*/$lib" 2>/dev/null | awk -v tail="/$multiarch/$lib" '
    { split($0, part, ": "); path = part[2]
      if (substr(path, length(path) - length(tail) + 1) == tail) { gsub(/:[a-z0-9]+$/, "", part[1]); print part[1] } }' |
    head -n 1)"
  [ -n "$owner" ] || fail "no package owns $lib"
  owners+="$owner"$'\n'
done
owners="$(sort -u <<<"$owners" | sed '/^$/d')"
depends="$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | sed '/^$/d' | sort -u)"
[ "$owners" = "$depends" ] ||
  fail "Depends ($(tr '\n' ' ' <<<"$depends")) is not the packages of the libraries loaded ($(tr '\n' ' ' <<<"$owners"))"

# The manual page names every option that --help lists.
zcat "$root/usr/share/man/man1/morvante.1.gz" >"$work/morvante.1"
for option in $("$root/usr/bin/morvante" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$work/morvante.1" || fail "the manual page lacks $option"
done

version="$("$root/usr/bin/morvante" --version)"
grep -q '1\.00' <<<"$version" || fail "--version said: $version"

mkdir -p "$work/icons"
head -c 766 /dev/zero >"$work/icons/A.ICO"
printf 'wait 1\nclick 300 30\n' >"$work/script.txt"
(cd "$work" && "$root/usr/bin/morvante" --headless --drive C=icons --script script.txt --screenshot end.png)
[ -s "$work/end.png" ] || fail "no screenshot from the unpacked binary"
echo "PASS: the package is clean to lintian and AppStream, depends on what it loads, unpacks and runs"
