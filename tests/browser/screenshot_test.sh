#!/usr/bin/env bash
# Starts the real kestra on a real X server, its panes on a folder with a
# few files, and keeps a picture of the screen as the artefact $2. Passes
# when the window appeared and the picture is not empty; the picture itself
# is for people to look at.
set -euo pipefail
kestra=$1
picture=$2

work=$(mktemp -d)
cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "${x_pid:-}" ]] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

files="$work/files"
mkdir -p "$files/docs" "$files/photos" "$files/my projects"
printf 'Kestra lists this folder.\n' > "$files/readme.txt"
printf '%s\n' {1..400} > "$files/numbers.txt"
head -c 12345 /dev/zero > "$files/data.bin"
(cd "$files" && zip -q sample.zip readme.txt numbers.txt)

mkdir -p "$work/home/.config/kestra"
cat > "$work/home/.config/kestra/kestra.ini" <<INI
[Kestra]
Version=2.0
Browser1Path=$files
Browser2Path=$files/docs
INI

env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" "$kestra" > "$work/kestra.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Kestra 2\.0$' 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
if [[ -z "$window" ]]; then
    echo "no window titled 'Kestra 2.0' appeared"; cat "$work/kestra.log"; exit 1
fi
sleep 1 # the first paint
xwd -root -silent | convert xwd:- "png:$picture"
if [[ ! -s "$picture" ]]; then
    echo "no picture was taken"; exit 1
fi
echo "window $window shown; picture in $picture"
