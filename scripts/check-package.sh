#!/usr/bin/env bash
# Builds the Debian package from a configured build folder (default build/default), unpacks it into
# a scratch root and checks what it holds: both programs start from there and tell the package's
# version, the desktop file, the AppStream metainfo and the man pages pass their checkers, the
# .ship type is known by name and by content, the icons have their sizes, and the bash completion
# offers the tool's commands.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

fail() {
  echo "check-package: $*" >&2
  exit 1
}

nice cmake --build "$build" --target velaquin velaquin-cli velaquin_package_files
rm -f "$build"/velaquin_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not build the package"
debs=("$build"/velaquin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velaquin_*.deb in $build"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6core6* && $depends == *libc6* ]] || fail "dependencies not computed: '$depends'"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
usr=$root/usr

for file in bin/velaquin bin/velaquin-cli share/applications/velaquin.desktop share/mime/packages/velaquin.xml \
  share/icons/hicolor/scalable/apps/velaquin.svg share/bash-completion/completions/velaquin-cli \
  share/man/man1/velaquin.1.gz share/man/man1/velaquin-cli.1.gz share/doc/velaquin/copyright \
  share/doc/velaquin/user-guide.html share/velaquin/ships/Knorr.ship; do
  [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done
for size in 48 128 256; do
  file "$usr/share/icons/hicolor/${size}x${size}/apps/velaquin.png" | grep -q "PNG image data, $size x $size" ||
    fail "no ${size} px icon"
done

# Both programs from the unpacked tree, without a display.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$usr/bin/velaquin-cli" --version >"$root/out" 2>"$root/err"
[ "$(cat "$root/out")" = "velaquin-cli $version" ] && [ ! -s "$root/err" ] ||
  fail "velaquin-cli --version said '$(cat "$root/out" "$root/err")', not 'velaquin-cli $version'"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$usr/bin/velaquin" --version >"$root/out" 2>"$root/err"
[ "$(cat "$root/out")" = "Velaquin $version" ] && [ ! -s "$root/err" ] ||
  fail "velaquin --version said '$(cat "$root/out" "$root/err")', not 'Velaquin $version'"
"$usr/bin/velaquin-cli" check "$usr"/share/velaquin/ships/*.ship >/dev/null || fail "a sample ship does not read"

desktop-file-validate "$usr/share/applications/velaquin.desktop" || fail "desktop file"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >"$root/out" || {
  cat "$root/out"
  fail "metainfo"
}
# The file type, by name and by the "[Ship]" first line, from a MIME database of the package's own.
update-mime-database "$usr/share/mime" >/dev/null 2>&1
printf '[Ship]\r\nNo name\r\n' >"$root/ship-without-extension"
for file in "$usr/share/velaquin/ships/Cog.ship" "$root/ship-without-extension"; do
  type=$(XDG_DATA_DIRS="$usr/share" XDG_DATA_HOME="$root/none" gio info -a standard::content-type "$file" |
    sed -n 's/.*standard::content-type: //p')
  [ "$type" = application/x-velaquin-ship ] || fail "$(basename "$file") is taken for '$type'"
done
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for command in $("$usr/bin/velaquin-cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'); do
  zcat "$usr/share/man/man1/velaquin-cli.1.gz" | grep -q "^\.SS \"velaquin\\\\-cli $command " ||
    fail "velaquin-cli(1) does not describe '$command'"
done

# The completion, as bash-completion loads it, offers the commands and a command's options.
offered=$(PATH="$usr/bin:$PATH" bash -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  complete_at() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
                  _velaquin_cli velaquin-cli "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"; echo "${COMPREPLY[*]}"; }
  complete_at velaquin-cli re
  complete_at velaquin-cli simulate --st
  complete_at velaquin-cli render Knorr.ship --camera ""
  complete_at velaquin-cli simulate Knorr.ship --steps ""' _ "$usr/share/bash-completion/completions/velaquin-cli")
[ "$offered" = $'report render\n--static --steps\nfree tracking onboard' ] || fail "bash completion offered: $offered"

echo "Package $(basename "$deb") checked: $(dpkg-deb -c "$deb" | wc -l) entries."
