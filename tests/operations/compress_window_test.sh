#!/usr/bin/env bash
# A compress as a user does it in the real kestra on a real X server: two
# files selected in the left pane with the keyboard, File › Compress from
# the menu, a name typed into New Archive; the session runs in the real
# terminal window "Kestra Shell", and Kestra's own reader (kestra --list)
# finds both files in the new archive in the right pane's folder.
set -euo pipefail
kestra=$1

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
start_x_server 1024x768

source_folder="$work/source folder"
target_folder="$work/target folder"
mkdir -p "$source_folder/a folder" "$target_folder" "$work/home/.config/kestra"
printf 'the first file\n' > "$source_folder/it's one.txt"
head -c 3000 /dev/urandom > "$source_folder/two \$x.bin"

# The runner pauses after the archiver's line, so the window stays until a
# key is pressed in it, as a user reads it and answers.
cat > "$work/home/.config/kestra/kestra.ini" <<INI
[Kestra]
Version=2.0
Browser1Path=$source_folder
Browser2Path=$target_folder
ShellConfig=01
INI

start_kestra "$kestra" "$work/home"
wait_for_window
xdotool windowfocus --sync "$window"

# The left list has the focus; the files come after the folders, last.
sleep 0.5
xdotool key End space Up space
# "&Compress" is the File menu's only item on C.
xdotool key alt+f c

name_new_archive 'my data' "New Archive did not show"

shell_window=$(wait_for_title '^Kestra Shell$') || {
    echo "no window titled Kestra Shell"; cat "$work/kestra.log"; exit 1
}
wait_for_shell_to_close "$shell_window"

archive="$target_folder/my data.zip"
listing=$("$kestra" --list "$archive") || {
    echo "kestra cannot read $archive"; ls -la "$target_folder"; cat "$work/kestra.log"; exit 1
}
expected=$(printf "it's one.txt\t15\ntwo \$x.bin\t3000")
if [[ "$(sort <<<"$listing")" != "$expected" ]]; then
    echo "the archive holds:"; echo "$listing"; echo "expected:"; echo "$expected"; exit 1
fi
echo "compressed in terminal window $shell_window; $archive holds both files"
