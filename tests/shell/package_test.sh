#!/usr/bin/env bash
# The Debian package: CPack builds it from the install rules; unpacked with dpkg-deb -x
# into a temporary folder it holds the binary, its window module, the manual page, the desktop entry and
# the icon, and the binary from there answers --version and runs a headless script.
set -euo pipefail
binary="$1"
build_dir="$(cd "$(dirname "$binary")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb="$(find "$work/out" -maxdepth 1 -name 'morvante_*.deb' | head -n 1)"
[ -n "$deb" ] || { echo "FAIL: no .deb made" >&2; exit 1; }

info="$(dpkg-deb --field "$deb" Package Version Depends)"
grep -q '^Package: morvante$' <<<"$info" || { echo "FAIL: package name: $info" >&2; exit 1; }
grep -q 'libsdl2-2.0-0' <<<"$info" || { echo "FAIL: no SDL2 dependency: $info" >&2; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/morvante usr/lib/morvante/morvante-window.so usr/share/man/man1/morvante.1 usr/share/applications/morvante.desktop \
         usr/share/icons/hicolor/scalable/apps/morvante.svg; do
  [ -e "$root/$f" ] || { echo "FAIL: the package lacks $f" >&2; exit 1; }
done
grep -q '^Exec=morvante$' "$root/usr/share/applications/morvante.desktop" ||
  { echo "FAIL: desktop entry" >&2; exit 1; }

# The manual page names every option that --help lists.
for option in $("$root/usr/bin/morvante" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$root/usr/share/man/man1/morvante.1" ||
    { echo "FAIL: the manual page lacks $option" >&2; exit 1; }
done

version="$("$root/usr/bin/morvante" --version)"
grep -q '1\.00' <<<"$version" || { echo "FAIL: --version said: $version" >&2; exit 1; }

mkdir -p "$work/icons"
head -c 766 /dev/zero >"$work/icons/A.ICO"
printf 'wait 1\nclick 300 30\n' >"$work/script.txt"
(cd "$work" && "$root/usr/bin/morvante" --headless --drive C=icons --script script.txt --screenshot end.png)
[ -s "$work/end.png" ] || { echo "FAIL: no screenshot from the unpacked binary" >&2; exit 1; }
echo "PASS: the package unpacks and runs"
