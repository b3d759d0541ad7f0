#!/usr/bin/env bash
# Starts the real kestra on a real X server, its left pane on a folder with
# a few files and its right pane on an empty one, and keeps a picture of the
# window as the artefact $2. The picture must be the whole window, must not
# be one flat colour, and the left pane, listing seven more lines than the
# right, must hold clearly more ink: a pane that lists nothing, the wrong
# folder, or paints nothing fails.
set -euo pipefail
kestra=$1
picture=$2

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_x_server 800x600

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

start_kestra "$kestra" "$work/home"
wait_for_window
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH and HEIGHT

# ink X: the dark pixels of the picture in a pane's column from X. Each pane
# takes a little less than half the window; the buttons between them are
# left out.
pane=$((WIDTH * 44 / 100))
ink() {
    convert "$picture" -crop "${pane}x${HEIGHT}+${1}+0" +repage -colorspace gray \
        -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}

# The panes fill in after the window shows: pictures are taken until the
# left one shows its listing, for ten seconds at the most.
for _ in $(seq 20); do
    sleep 0.5
    xwd -id "$window" -silent | convert xwd:- "png:$picture"
    left=$(ink 0)
    right=$(ink $((WIDTH - pane)))
    ((left * 2 > right * 3)) && break
done

size=$(identify -format '%wx%h' "$picture")
if [[ "$size" != "${WIDTH}x${HEIGHT}" ]]; then
    echo "the picture is $size, the window ${WIDTH}x${HEIGHT}"; exit 1
fi
colours=$(identify -format '%k' "$picture")
if ((colours < 16)); then
    echo "the picture has $colours colours: the window is not painted"; exit 1
fi
if ((left * 2 <= right * 3)); then
    echo "the left pane holds $left dark pixels, the right one $right:" \
        "the left one does not show its seven more lines"
    exit 1
fi
echo "window $window of $size, $colours colours, $left dark pixels left and $right right;" \
    "picture in $picture"
