#!/usr/bin/env bash
# scripts/package on the built tree: the .deb's name, control fields and
# files; unpacked into a scratch root, its kestra lists a real archive and its
# runner runs a session's lines with its front-ends, windowless. lintian finds
# no error in it.
set -euo pipefail
source_dir=$1
build=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
# shellcheck source=../support/sanitizers.sh
source "$(dirname "$0")/../support/sanitizers.sh"

"$source_dir/scripts/package" "$build" "$work/out" > /dev/null
arch=$(dpkg --print-architecture)
deb="$work/out/kestra_2.0-1_${arch}.deb"
[[ -f "$deb" ]] || fail "no $deb among: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == kestra && "$(field Version)" == 2.0-1 && "$(field Architecture)" == "$arch" ]] ||
    fail "control: $(dpkg-deb -f "$deb")"
depends=$(field Depends)
for backend in arj zip unzip jlha-utils lhasa arc nomarch unar clamav 'xterm | x-terminal-emulator' \
               qt6-wayland libqt6widgets6; do
    grep -qE "(^|, )${backend//|/\\|}( \(|,|$)" <<<"$depends" || fail "Depends lacks $backend: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
for file in './usr/bin/kestra -> ../lib/kestra/kestra' ./usr/lib/kestra/kestra ./usr/lib/kestra/vantor \
            ./usr/lib/kestra/vantor.desktop ./usr/lib/kestra/readme.qor ./usr/lib/kestra/help/index.html \
            ./usr/lib/kestra/tools/pkunzip ./usr/lib/kestra/tools/lha_e ./usr/share/applications/kestra.desktop \
            ./usr/share/icons/hicolor/scalable/apps/kestra.svg ./usr/share/icons/hicolor/16x16/apps/kestra.png \
            ./usr/share/icons/hicolor/256x256/apps/kestra.png \
            ./usr/share/metainfo/io.github.kestra.Kestra.metainfo.xml \
            ./usr/share/man/man1/kestra.1.gz ./usr/share/man/man1/vantor.1.gz \
            ./usr/share/doc/kestra/copyright ./usr/share/doc/kestra/changelog.Debian.gz; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
# The session's own entry is no menu entry.
! grep -q '^\./usr/share/applications/vantor' <<<"$contents" || fail "vantor.desktop is in the menus"

root="$work/root"
dpkg-deb -x "$deb" "$root"
listing=$("$root/usr/bin/kestra" --list "$source_dir/tests/data/zip/case.zip")
[[ "$listing" == "$(printf 'A.TXT\t6\na.txt\t11')" ]] || fail "kestra --list gave: $listing"

# A session's lines as Kestra writes them, run by the unpacked runner with
# the unpacked front-ends first on PATH, as a session without a display runs.
mkdir "$work/session"
printf '$NOPROMPT\npkunzip -d %s\n' "$source_dir/tests/data/zip/case.zip" > "$work/session/commands"
(cd "$work/session" &&
    env -i "${sanitizer_settings[@]}" PATH="$root/usr/lib/kestra/tools:/usr/bin:/bin" \
        KESTRA_COMMAND_FILE="$work/session/commands" \
        "$root/usr/lib/kestra/vantor" < /dev/null > "$work/session.log" 2>&1) ||
    { cat "$work/session.log"; fail "the runner failed"; }
[[ "$(cat "$work/session/A.TXT" "$work/session/a.txt" | wc -c)" == 17 ]] ||
    { cat "$work/session.log"; fail "the session extracted: $(ls "$work/session")"; }

command -v lintian > /dev/null || fail "lintian is missing: scripts/install-deps --test installs it"
# lintian ends non-zero on errors, which the log is searched for below.
lintian --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
    cat "$work/lintian.log"; fail "lintian reports errors"
fi
cat "$work/lintian.log"
echo "$deb: control, files, unpacked kestra --list and session good; no lintian errors"
