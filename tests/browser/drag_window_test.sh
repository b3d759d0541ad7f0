#!/usr/bin/env bash
# Drags as a user does them in the real kestra on a real X server under a
# window manager, the pointer moved by xdotool with the button held: a file
# dragged from the left pane onto the right pane's list is copied there,
# dragged onto the right pane's Comp icon is packed into a new archive in
# the right pane's folder by the real session in its terminal window, and
# files dragged by another X client onto the left pane's list are copied
# there, and members dragged out of an archive pane onto that client are
# extracted for it by a session.
set -euo pipefail
kestra=$1
other_application=$2

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_desktop 1024x768

source_folder="$work/source"
target_folder="$work/target"
mkdir -p "$source_folder" "$target_folder" "$work/home/.config/kestra"
# Enough files that the middle of the left list is a file's line, whichever
# the font makes it.
for i in $(seq 10 49); do printf 'file %s\n' "$i" > "$source_folder/f$i.txt"; done
# The same files as the members of an archive listed last.
zip -jq "$source_folder/zz.zip" "$source_folder"/f*.txt

cat > "$work/home/.config/kestra/kestra.ini" <<INI
[Kestra]
Version=2.0
Browser1Path=$source_folder
Browser2Path=$target_folder
ShellConfig=00
INI

start_kestra "$kestra" "$work/home"
wait_for_window
sleep 1

# place_window: the main window as it shows now, put in its frame by the
# window manager, and its WIDTH and HEIGHT; the pointer is moved relative to
# it.
# A search fails when a window goes while it looks, as a closing dialog's
# does: it is tried again.
place_window() {
    local geometry=""
    for _ in $(seq 50); do
        window=$(xdotool search --onlyvisible --name '^Kestra 2\.0$' 2>/dev/null | tail -n1 || true)
        geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null || true)
        [[ -n "$geometry" ]] && break
        sleep 0.1
    done
    eval "$geometry"
}
place_window

# pointer: where the pointer is on the screen, as "X Y".
pointer() {
    eval "$(xdotool getmouselocation --shell)"
    echo "$X $Y"
}

# drag FROM_X FROM_Y TO_X TO_Y [FROM_WINDOW [TO_WINDOW]]: a plain press at
# FROM in FROM_WINDOW, a move in small steps with the button held, the
# release over TO in TO_WINDOW; both windows are the main one unless given.
drag() {
    place_window
    local origin_x origin_y from_x from_y
    xdotool mousemove --window "${6:-$window}" 0 0
    read -r origin_x origin_y < <(pointer)
    xdotool mousemove --window "${5:-$window}" "$1" "$2"
    read -r from_x from_y < <(pointer)
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    local step x y
    for step in 1 2 3 4 5 6 7 8 9 10; do
        x=$((from_x + (origin_x + $3 - from_x) * step / 10))
        y=$((from_y + (origin_y + $4 - from_y) * step / 10))
        xdotool mousemove "$x" "$y"
        sleep 0.1
    done
    sleep 0.3
    xdotool mouseup 1
}

# The panes' places, as the window lays them out: 71 pixels of icons in the
# middle, 10-pixel margins; a pane's Comp icon centred over it, a little
# below its title. The lists take the middle of the window's height.
pane_width=$(((WIDTH - 71) / 2 - 20))
left_list_x=$((10 + pane_width / 2))
right_x=$(((WIDTH + 71) / 2 + 10))
right_list_x=$((right_x + pane_width / 2))
list_y=$((HEIGHT / 2))
comp_x=$((right_x + (pane_width - 112) / 2 + 25))
comp_y=95

drag "$left_list_x" "$list_y" "$right_list_x" "$list_y"
copy=$(wait_for_title '^Copy$') || { echo "the drop asked no Copy question"; cat "$work/kestra.log"; exit 1; }
xdotool windowfocus --sync "$copy" key Return
for _ in $(seq 50); do
    copied=$(ls "$target_folder")
    [[ -n "$copied" ]] && break
    sleep 0.1
done
if [[ $(wc -w <<<"$copied") -ne 1 ]] || ! cmp -s "$source_folder/$copied" "$target_folder/$copied"; then
    echo "the target folder holds '$copied', not the one file dragged"; exit 1
fi

drag "$left_list_x" "$list_y" "$comp_x" "$comp_y"
name_new_archive 'dragged' "the drop on the Comp icon asked no archive name"

archive="$target_folder/dragged.zip"
for _ in $(seq 200); do
    [[ -s "$archive" ]] && ! xdotool search --name '^Kestra Shell$' > /dev/null 2>&1 && break
    sleep 0.1
done
listing=$("$kestra" --list "$archive") || {
    echo "kestra cannot read $archive"; ls -la "$target_folder"; cat "$work/kestra.log"; exit 1
}
if [[ "$(cut -f1 <<<"$listing")" != "$copied" ]]; then
    echo "the archive holds:"; echo "$listing"; echo "expected $copied"; exit 1
fi

# Another application's files: the drag source's window, put where it
# covers none of the main window, drags the files of its folder.
outside="$work/outside"
mkdir -p "$outside"
printf 'one\n' > "$outside/one.txt"
printf 'two two\n' > "$outside/two.txt"
"$other_application" "$outside" > "$work/other_application.log" 2> "$work/other_application.err" &
other_window=$(wait_for_title '^Other Application$') || { echo "the other application did not show"; exit 1; }
xdotool windowmove --sync "$other_window" 0 0
drag 40 40 "$left_list_x" "$list_y" "$other_window"
copy=$(wait_for_title '^Copy$') || {
    echo "the drop of another application's files asked no Copy question"; cat "$work/kestra.log"
    exit 1
}
xdotool windowfocus --sync "$copy" key Return
for name in one.txt two.txt; do
    for _ in $(seq 50); do
        cmp -s "$outside/$name" "$source_folder/$name" && break
        sleep 0.1
    done
    cmp "$outside/$name" "$source_folder/$name" || { echo "$name was not copied in"; exit 1; }
done

# The archive opened in the left pane by the keys, a member in the middle
# of its list dragged onto the other application: it is handed the member
# as a file, extracted when it asks.
place_window
xdotool mousemove --window "$window" "$left_list_x" "$list_y" click 1
xdotool windowfocus --sync "$window" type zz
xdotool key Return
sleep 1
drag "$left_list_x" "$list_y" 80 60 "$window" "$other_window"
for _ in $(seq 200); do
    [[ -s "$work/other_application.log" ]] && break
    sleep 0.1
done
member=$(head -n1 "$work/other_application.log")
if [[ -z "$member" ]] || ! cmp -s "$member" "$source_folder/$(basename "$member")"; then
    echo "the other application was handed '$member', not an extracted member"
    cat "$work/kestra.log"; exit 1
fi
echo "dragged $copied into the right pane and into $archive; took another application's files;"
echo "handed it $member"
