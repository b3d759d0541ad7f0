#!/usr/bin/env bash
# The caret and the parent line as a person meets them in the real kestra
# on a real X server under a window manager, keys and clicks a second
# apart. Down after entering a folder lands on the first line after "\..",
# so that Enter opens that line's folder; and after a click on the "\.."
# line, with a file selected before, F8 only beeps: no question shows and
# nothing is deleted. The beep is heard as the X server rings its bell.
set -euo pipefail
kestra=$1
bell_listener=$2

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_desktop 1024x768
"$bell_listener" > "$work/bells" 2> "$work/bell_listener.log" &
for _ in $(seq 100); do
    grep -q '^ready$' "$work/bells" 2>/dev/null && break
    sleep 0.1
done
grep -q '^ready$' "$work/bells" || { echo "the bell listener did not start"; cat "$work/bell_listener.log"; exit 1; }
bells() { grep -c '^bell$' "$work/bells" || true; }

top="$work/top"
mkdir -p "$top/sub/inner" "$work/other" "$work/home/.config/kestra"
printf 'keep me\n' > "$top/sub/keep.txt"
printf 'deep\n' > "$top/sub/inner/deep.txt"
cat > "$work/home/.config/kestra/kestra.ini" <<INI
[Kestra]
Version=2.0
Browser1Path=$top
Browser2Path=$work/other
ShellConfig=00
INI

start_kestra "$kestra" "$work/home"
wait_for_window
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH and HEIGHT

# A person's pace: a second between one action and the next.
person_pause() { sleep 1; }

# keys KEY...: each key a second after the one before, as a person types.
keys() {
    local key
    for key in "$@"; do
        person_pause
        xdotool key "$key"
    done
}

# settled: the main window shows the same twice in a row, a tenth of a
# second apart: it has painted what the keys asked for.
settled() {
    local first
    first=$(xwd -id "$window" -silent | md5sum)
    sleep 0.1
    [[ "$(xwd -id "$window" -silent | md5sum)" == "$first" ]]
}

# The left list of $top holds "\.." and "\sub". Down goes to "\sub", Enter
# enters it; there Down goes to the first line after "\..", "\inner".
keys Down Return Down Return

# The folder the left pane shows, as Set Startup Directory of the Directory
# menu writes it for pane 1 once its question is answered with OK.
keys alt+d t
question=$(wait_for_title '^Startup Directory$') || {
    echo "Set Startup Directory asked nothing"; cat "$work/kestra.log"; exit 1
}
person_pause
xdotool windowfocus --sync "$question" key Return
shown_folder() { sed -n 's/^Browser1Path=//p' "$work/home/.config/kestra/kestra.ini"; }
in_inner() { [[ "$(shown_folder)" == "$top/sub/inner" ]]; }
wait_until 10 in_inner || true
folder=$(shown_folder)
if [[ "$folder" != "$top/sub/inner" ]]; then
    echo "Down, Enter, Down, Enter from $top went to $folder, not to $top/sub/inner"
    cat "$work/kestra.log"; exit 1
fi
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
wait_until 10 settled || { echo "the window never settled after the question"; exit 1; }

# picture FILE: the main window as it shows now.
picture() { xwd -id "$window" -silent | convert xwd:- "png:$1"; }

# In inner the lines are "\.." and "deep.txt". The line "deep.txt" is found
# by its highlight: the window before and after Space selects it differs
# only there (and in the status line at the bottom, which is left out). The
# "\.." line is the line above it, as high as it is.
keys Down
wait_until 10 settled || { echo "the window never settled after Down"; exit 1; }
picture "$work/before.png"
keys space
wait_until 10 settled || { echo "the window never settled after Space"; exit 1; }
picture "$work/after.png"
column_x=25
rows=$(convert "$work/before.png" "$work/after.png" -compose difference -composite \
    -crop "60x$((HEIGHT - 120))+${column_x}+40" +repage -colorspace gray -threshold 5% \
    -scale "1x$((HEIGHT - 120))!" -threshold 0 txt:- |
    awk -F'[,:]' '/#FFFFFF|white/ { print $2 + 40 }')
if [[ -z "$rows" ]]; then
    echo "Space showed no highlight in the left list"; exit 1
fi
first=$(head -n1 <<<"$rows")
last=$(tail -n1 <<<"$rows")
line_height=$((last - first + 1))
parent_y=$(((first + last) / 2 - line_height))
bells_before=$(bells)

person_pause
xdotool mousemove --sync --window "$window" $((column_x + 30)) "$parent_y"
person_pause
xdotool click 1
keys F8

# The bell is F8's answer: once it has rung, a question would have shown.
rang() { (($(bells) > bells_before)); }
wait_until 10 rang || true
question=$(xdotool search --name '^Delete$' 2>/dev/null | head -n1 || true)
if [[ -n "$question" ]]; then
    echo "F8 after a click on the \\.. line asked a question"
    xdotool windowfocus "$question" key Escape 2>/dev/null || true
    exit 1
fi
if (($(bells) != bells_before + 1)); then
    echo "the server rang its bell $(($(bells) - bells_before)) times after F8, not once"; exit 1
fi
for kept in "$top/sub" "$top/sub/inner" "$top/sub/inner/deep.txt" "$top/sub/keep.txt"; do
    [[ -e "$kept" ]] || { echo "$kept is gone"; exit 1; }
done
folder=$(shown_folder)
if [[ "$folder" != "$top/sub/inner" ]]; then
    echo "the click on the \\.. line left $top/sub/inner for $folder"; exit 1
fi
echo "Down after entering a folder took its first line; F8 after a click on \\.. at y $parent_y" \
    "only rang the bell"
