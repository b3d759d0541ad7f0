#!/usr/bin/env bash
# The help that a dialog's Help button opens, used as a person uses it in
# the real kestra on a real X server under a window manager: with Shell
# Configuration still open, the help window scrolls under the mouse wheel
# and takes the focus when clicked; the dialog then still answers its keys.
set -euo pipefail
kestra=$1

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_desktop 1024x768

mkdir -p "$work/home/.config/kestra"
cat > "$work/home/.config/kestra/kestra.ini" <<INI
[Kestra]
Version=2.0
Browser1Path=$work
Browser2Path=$work
INI
start_kestra "$kestra" "$work/home"
wait_for_window
sleep 1

fail() { echo "$1"; cat "$work/kestra.log"; exit 1; }

# picture WINDOW: a digest of what the window shows now.
picture() { xwd -id "$1" -silent | md5sum; }

xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.5
xdotool key n
dialog=$(wait_for_title '^Shell Configuration$') || fail "File, Shell Configuration showed no dialog"
sleep 1
# Help is the last of the buttons in the dialog's bottom row.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH - 50)) $((HEIGHT - 22))
sleep 0.3
xdotool click 1
help=$(wait_for_title '^Kestra Help$') || fail "the Help button showed no help window"
# Small, so that the page has more to show than fits.
xdotool windowsize --sync "$help" 300 200
xdotool windowmove --sync "$help" 600 400
sleep 1

before=$(picture "$help")
xdotool mousemove --window "$help" 150 100
sleep 0.3
for _ in 1 2 3; do xdotool click 5; sleep 0.2; done
sleep 1
[[ "$(picture "$help")" != "$before" ]] ||
    fail "the help window did not scroll under the wheel while the dialog was open"

xdotool click 1
sleep 1
[[ "$(xdotool getactivewindow)" == "$help" ]] ||
    fail "a click on the help window left the focus on '$(xdotool getactivewindow getwindowname)'"

# The dialog is still there and answers: Escape closes it.
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key Escape
for _ in $(seq 50); do
    shown=$(xdotool search --onlyvisible --name '^Shell Configuration$' 2>/dev/null || true)
    [[ -z "$shown" ]] && break
    sleep 0.1
done
[[ -z "$shown" ]] || fail "the dialog did not close on Escape after the help was used"
echo "the help window scrolled and took the focus while Shell Configuration was open"
