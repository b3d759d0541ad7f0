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

fail() { echo "$1"; cat "$work/kestra.log"; exit 1; }

# picture WINDOW: a digest of what the window shows now.
picture() { xwd -id "$1" -silent | md5sum; }
# settled WINDOW: the window shows the same twice in a row, a tenth of a
# second apart: it has painted what it was asked to.
settled() {
    local first
    first=$(picture "$1")
    sleep 0.1
    [[ "$(picture "$1")" == "$first" ]]
}
changed_from() { [[ "$(picture "$1")" != "$2" ]]; }
has_focus() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }

xdotool windowfocus --sync "$window"
open_file_menu
xdotool key n
dialog=$(wait_for_title '^Shell Configuration$') || fail "File, Shell Configuration showed no dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
wait_until 10 settled "$dialog" || fail "Shell Configuration never finished painting"
# Help is the last of the buttons in the dialog's bottom row.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --sync --window "$dialog" $((WIDTH - 50)) $((HEIGHT - 22))
xdotool click 1
help=$(wait_for_title '^Kestra Help$') || fail "the Help button showed no help window"
# Small, so that the page has more to show than fits.
xdotool windowsize --sync "$help" 300 200
xdotool windowmove --sync "$help" 600 400
wait_until 10 settled "$help" || fail "the help window never finished painting"

before=$(picture "$help")
xdotool mousemove --sync --window "$help" 150 100
# A person's turns of the wheel.
for _ in 1 2 3; do xdotool click 5; sleep 0.2; done
wait_until 10 changed_from "$help" "$before" ||
    fail "the help window did not scroll under the wheel while the dialog was open"

xdotool click 1
wait_until 10 has_focus "$help" ||
    fail "a click on the help window left the focus on '$(xdotool getactivewindow getwindowname)'"

# The dialog is still there and answers: Escape closes it.
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool key Escape
dialog_gone() { [[ -z "$(xdotool search --onlyvisible --name '^Shell Configuration$' 2>/dev/null)" ]]; }
wait_until 5 dialog_gone || fail "the dialog did not close on Escape after the help was used"
echo "the help window scrolled and took the focus while Shell Configuration was open"
