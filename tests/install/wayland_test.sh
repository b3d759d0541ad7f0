#!/usr/bin/env bash
# Kestra on a headless Wayland compositor (weston), as on Debian's GNOME
# session: the real kestra, given only the Wayland display, opens its window
# as a native Wayland client (its requests, traced by WAYLAND_DEBUG, name the
# toplevel's title and application id); then, with Xwayland's display beside
# it, a compress runs its session in the real terminal (wayland_session_tests).
set -euo pipefail
kestra=$1
session_tests=$2

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="kestra-test-$$"
weston --backend=headless-backend.so --socket="$socket" --xwayland --idle-time=0 \
    --log="$work/weston.log" > /dev/null 2>&1 &
x_pid=$! # the display server: the clean-up ends it
display=""
for _ in $(seq 100); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null || true)
    [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$display" ]] && break
    sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$display" ]] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }

mkdir -p "$work/home/.config/kestra"
printf '[Kestra]\nVersion=2.0\n' > "$work/home/.config/kestra/kestra.ini"
env -i "${sanitizer_settings[@]}" PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    WAYLAND_DISPLAY="$socket" \
    WAYLAND_DEBUG=client "$kestra" "$work" > /dev/null 2> "$work/kestra.log" &
app_pid=$!
for _ in $(seq 200); do
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Kestra 2\.0")' "$work/kestra.log" && break
    sleep 0.1
done
grep -q 'xdg_toplevel@[0-9]*\.set_title("Kestra 2\.0")' "$work/kestra.log" ||
    { echo "no Wayland toplevel titled Kestra 2.0"; grep -v '^\[' "$work/kestra.log" | head -20; exit 1; }
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("kestra")' "$work/kestra.log" ||
    { echo "the toplevel names no application id kestra"; exit 1; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

env -i "${sanitizer_settings[@]}" PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    WAYLAND_DISPLAY="$socket" \
    DISPLAY="$display" "$session_tests"
echo "kestra showed its window on Wayland and ran a session in xterm under Xwayland $display"
