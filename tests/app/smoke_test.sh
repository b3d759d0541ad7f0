#!/usr/bin/env bash
# Starts the real kestra on a real X server with an empty home: the window
# "Kestra 2.0" must appear and the first run must leave Version=2.0 in the
# [Kestra] section of the new settings file.
set -euo pipefail
kestra=$1

work=$(mktemp -d)
cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "${x_pid:-}" ]] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

mkdir "$work/home"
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

ini="$work/home/.config/kestra/kestra.ini"
section=$(awk '/^\[/{s=tolower($0)} s=="[kestra]"' "$ini" 2>/dev/null || true)
if ! grep -qx 'Version=2.0' <<<"$section"; then
    echo "no Version=2.0 in [Kestra] of $ini:"; cat "$ini" 2>/dev/null || true; exit 1
fi
echo "window $window titled 'Kestra 2.0'; first run recorded in $ini"
