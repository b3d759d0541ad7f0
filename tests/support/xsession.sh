# shellcheck shell=bash
# Sourced by the tests that run the real kestra on a private X server: a
# scratch folder $work removed at the end, the server, the program with a
# home of its own, and its main window.

# shellcheck source=sanitizers.sh
source "$(dirname "${BASH_SOURCE[0]}")/sanitizers.sh"

work=$(mktemp -d)
cleanup() {
    if [[ -n "${app_pid:-}" ]]; then kill "$app_pid" 2>/dev/null || true; fi
    if [[ -n "${x_pid:-}" ]]; then kill "$x_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# start_x_server WIDTHxHEIGHT: Xvfb on a free display, which becomes
# DISPLAY. Left to choose, Xvfb takes the lowest free display, which another
# test's server may have just left and, still going down, take the new
# socket with it: the number is drawn from far above the ones in use.
start_x_server() {
    for _ in $(seq 10); do
        local number=$((100 + RANDOM % 29900))
        : > "$work/display"
        exec 3> "$work/display"
        Xvfb ":$number" -displayfd 3 -screen 0 "$1x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
        x_pid=$!
        exec 3>&-
        for _ in $(seq 200); do
            [[ -s "$work/display" ]] && break
            kill -0 "$x_pid" 2>/dev/null || break # the display was taken
            sleep 0.1
        done
        if [[ -s "$work/display" ]]; then
            DISPLAY=":$(head -n1 "$work/display")"
            export DISPLAY
            return 0
        fi
        kill "$x_pid" 2>/dev/null || true
        wait "$x_pid" 2>/dev/null || true
    done
    echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1
}

# start_desktop WIDTHxHEIGHT: the X server and openbox on it, once openbox
# manages windows. It announces itself early, but a window mapped before it
# has listed the clients it found waits seconds to be managed; the client
# list comes at the end of its start.
start_desktop() {
    start_x_server "$1"
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    for _ in $(seq 250); do
        xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '^_NET_CLIENT_LIST(' && return 0
        sleep 0.1
    done
    echo "openbox did not start"; cat "$work/openbox.log"; exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, for at most
# SECONDS; fails when it never did.
wait_until() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# open_file_menu: Alt+F, and the File menu shown, within 10 s.
open_file_menu() {
    local before
    before=$(xdotool search --onlyvisible --class kestra 2>/dev/null | wc -l)
    xdotool key alt+f
    menu_shown() { (($(xdotool search --onlyvisible --class kestra 2>/dev/null | wc -l) > before)); }
    wait_until 10 menu_shown || { echo "Alt+F opened no File menu"; exit 1; }
}

# start_kestra KESTRA HOME [PATH...]: the program with nothing of this
# environment but PATH, the display, the home and the sanitizers' settings,
# given the paths.
start_kestra() {
    local kestra=$1 home=$2
    shift 2
    env -i "${sanitizer_settings[@]}" PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" "$kestra" "$@" \
        > "$work/kestra.log" 2>&1 &
    app_pid=$!
}

# wait_for_title PATTERN: the id of a window titled so, within 20 s.
wait_for_title() {
    local found=""
    for _ in $(seq 200); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
        [[ -n "$found" ]] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# name_new_archive NAME PROBLEM: types NAME into the "New Compression File"
# dialog and takes it; PROBLEM is told when the dialog does not show.
name_new_archive() {
    local dialog
    dialog=$(wait_for_title '^New Compression File$') || {
        echo "$2"; cat "$work/kestra.log"; exit 1
    }
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# wait_for_shell_to_close WINDOW: presses a key in the session's terminal
# window until it closes, as a user reads each pause and answers; a key typed
# before the runner reads it waits in the terminal.
wait_for_shell_to_close() {
    for _ in $(seq 60); do
        xdotool search --name '^Kestra Shell$' > /dev/null 2>&1 || return 0
        xdotool windowfocus "$1" key space 2> /dev/null || true
        sleep 0.5
    done
    echo "the Kestra Shell window did not close"; exit 1
}

# wait_for_window: sets window to the id of the main window, "Kestra 2.0".
wait_for_window() {
    window=""
    for _ in $(seq 200); do
        window=$(xdotool search --name '^Kestra 2\.0$' 2>/dev/null | head -n1 || true)
        [[ -n "$window" ]] && return 0
        sleep 0.1
    done
    echo "no window titled 'Kestra 2.0' appeared"; cat "$work/kestra.log"; exit 1
}
