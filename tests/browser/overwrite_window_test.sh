#!/usr/bin/env bash
# The question "a.txt exist.  OK to overwrite?" met as a person meets it, in
# the real kestra on a real X server under a window manager: each command
# is started with the keys, the menu or the mouse, and each question is read
# for a second and more before it is answered, by Enter or by a click on OK.
# When it is answered, the question must be the one window of its caption
# that shows and must hold the focus (no progress window in front of it),
# and afterwards the old file must hold the new bytes.
set -euo pipefail
kestra=$1
other_application=$2

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_desktop 1024x768

# A person's pause: long enough for a window of the program's own to come up
# over the question.
read_pause() { sleep 1.5; }

# fail MESSAGE: the test fails, with what the program said.
fail() {
    echo "$scenario: $1"; cat "$work/kestra.log"; exit 1
}

# shown_titled PATTERN: the ids of the shown windows titled so, one a line.
shown_titled() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

# wait_for_new PATTERN OLD: the id of a shown window titled so other than
# OLD, within 20 s.
wait_for_new() {
    local id
    for _ in $(seq 200); do
        id=$(shown_titled "$1" | grep -vx -- "$2" | head -n1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# read_and_check PATTERN OLD: waits for the window titled PATTERN that
# follows OLD, reads it, and checks that it is the one such window shown
# and that it has the focus. Sets question to its id.
read_and_check() {
    question=$(wait_for_new "$1" "$2") || fail "no window titled $1 came up"
    read_pause
    local shown
    shown=$(shown_titled "$1" | wc -l)
    [[ "$shown" -eq 1 ]] || fail "$shown windows titled $1 show while the question is read"
    [[ "$(xdotool getactivewindow)" == "$question" ]] ||
        fail "the question $1 does not have the focus: $(xdotool getactivewindow getwindowname)"
}

# click_ok WINDOW: a click on the OK button of a message box with OK and
# Cancel: the two buttons stand at the right of its bottom row, OK first,
# each some 75 pixels wide.
click_ok() {
    local WIDTH HEIGHT X Y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync --window "$1" $((WIDTH - 125)) $((HEIGHT - 22))
    xdotool click 1
}

# make_folders NAME: fresh folders for the case: left and right for the
# panes, outside for another application.
make_folders() {
    scenario=$1
    left="$work/$scenario/left"
    right="$work/$scenario/right"
    outside="$work/$scenario/outside"
    mkdir -p "$left" "$right" "$outside" "$work/$scenario/home/.config/kestra"
}

# start_case: the program started on the case's folders, the left pane on
# left, the right pane on right.
start_case() {
    cat > "$work/$scenario/home/.config/kestra/kestra.ini" <<INI
[Kestra]
Version=2.0
Browser1Path=$left
Browser2Path=$right
INI
    start_kestra "$kestra" "$work/$scenario/home"
    wait_for_window
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

end_case() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# select_line NAME: a click in the left list gives it the keys; the name's
# first letter puts the caret on its line and Space selects it.
select_line() {
    local WIDTH HEIGHT X Y
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync --window "$window" $((WIDTH / 4)) $((HEIGHT / 2)) click 1
    xdotool type "${1:0:1}"
    xdotool key space
}

# wait_for_content FILE CONTENT: within 10 s, or the case fails.
wait_for_content() {
    for _ in $(seq 100); do
        [[ "$(cat "$1" 2>/dev/null)" == "$2" ]] && return 0
        sleep 0.1
    done
    fail "$1 holds '$(cat "$1" 2>/dev/null)', not '$2'"
}

new='the new a.txt'
old='the old a.txt'

# Each case: how the command starts, the caption of its questions, and how
# the overwrite question is answered.
for row in "f5 Copy enter" "file-menu Copy enter" "f6 Move enter" "drop Copy click" \
           "duplicate Duplicate enter"; do
    read -r how caption answer <<<"$row"
    make_folders "$how"
    case $how in
    drop)
        # Another application's a.txt dropped on the left list, which
        # holds an a.txt of its own.
        target="$left/a.txt"
        printf '%s' "$new" > "$outside/a.txt"
        printf '%s' "$old" > "$left/a.txt"
        ;;
    duplicate)
        # a.txt duplicated as b.txt, which is there.
        target="$left/b.txt"
        printf '%s' "$new" > "$left/a.txt"
        printf '%s' "$old" > "$left/b.txt"
        ;;
    *)
        target="$right/a.txt"
        printf '%s' "$new" > "$left/a.txt"
        printf '%s' "$old" > "$right/a.txt"
        ;;
    esac
    start_case

    question=none
    case $how in
    f5|file-menu|f6)
        select_line a.txt
        case $how in
        f5) xdotool key F5 ;;
        f6) xdotool key F6 ;;
        file-menu) open_file_menu; xdotool key y ;;
        esac
        read_and_check "^$caption\$" none
        xdotool key Return
        ;;
    drop)
        "$other_application" "$outside" > /dev/null 2>&1 &
        other_pid=$!
        other=$(wait_for_title '^Other Application$') || fail "the other application did not show"
        xdotool windowmove --sync "$other" 0 0
        eval "$(xdotool getwindowgeometry --shell "$window")"
        xdotool mousemove --sync --window "$other" 40 40
        xdotool mousedown 1
        sleep 0.2
        for step in 1 2 3 4 5 6 7 8 9 10; do
            xdotool mousemove $((40 + (X + WIDTH / 4 - 40) * step / 10)) \
                $((40 + (Y + HEIGHT / 2 - 40) * step / 10))
            sleep 0.1
        done
        sleep 0.3
        xdotool mouseup 1
        read_and_check "^$caption\$" none
        xdotool key Return
        ;;
    duplicate)
        # Typing b replaces the offered name without its extension. In the
        # File menu u marks D&uplicate first, and &Uncompress next.
        select_line a.txt
        open_file_menu
        xdotool key u Return
        read_and_check '^Duplicate File$' none
        xdotool type b
        xdotool key Return
        question=none
        ;;
    esac
    read_and_check "^$caption\$" "$question"
    case $answer in
    enter) xdotool key Return ;;
    click) click_ok "$question" ;;
    esac
    wait_for_content "$target" "$new"
    if [[ $how == f6 && -e "$left/a.txt" ]]; then fail "the moved a.txt is still in $left"; fi
    if [[ -n "${other_pid:-}" ]]; then
        kill "$other_pid"
        wait "$other_pid" 2>/dev/null || true
        other_pid=""
    fi
    end_case
    echo "$scenario: the question answered after a pause, by $answer, replaced $target"
done
