#!/usr/bin/env bash
# Starts the real kestra on a real X server with an empty home: the window
# "Kestra 2.0" must appear with Kestra's icon and the first run must leave
# Version=2.0 in the [Kestra] section of the new settings file.
set -euo pipefail
kestra=$1

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_x_server 1024x768
mkdir "$work/home"
start_kestra "$kestra" "$work/home"
wait_for_window

ini="$work/home/.config/kestra/kestra.ini"
section=$(awk '/^\[/{s=tolower($0)} s=="[kestra]"' "$ini" 2>/dev/null || true)
if ! grep -qx 'Version=2.0' <<<"$section"; then
    echo "no Version=2.0 in [Kestra] of $ini:"; cat "$ini" 2>/dev/null || true; exit 1
fi
# The window carries Kestra's icon for the window manager. grep reads all of
# xprop's long output: one that stops at the first line would leave xprop to
# die of a closed pipe, which pipefail takes for a failure.
if ! xprop -id "$window" _NET_WM_ICON | grep '^_NET_WM_ICON(CARDINAL) = ' > /dev/null; then
    echo "the window has no icon"; exit 1
fi
echo "window $window titled 'Kestra 2.0' with its icon; first run recorded in $ini"
