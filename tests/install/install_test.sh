#!/usr/bin/env bash
# cmake --install into a staging root, and the installed kestra started
# through its bin/ link on a real X server with an empty home, given two
# folders on its command line. Its first run's Path Setup is taken with OK;
# a file is compressed from the menu and the session, in the desktop's
# terminal, can only have found vantor and the front-ends in the installed
# tree. The run writes nothing there.
set -euo pipefail
build=$1

# shellcheck source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr > "$work/install.log"
program="$root/usr/lib/kestra"
for file in kestra vantor vantor.desktop readme.qor help/index.html \
            tools/pkzip tools/pkunzip tools/lha_e tools/zoo tools/pak tools/scan tools/uuencode; do
    [[ -e "$program/$file" ]] || { echo "not installed: $file"; cat "$work/install.log"; exit 1; }
done
link=$(readlink "$root/usr/bin/kestra")
[[ "$link" == ../lib/kestra/kestra ]] || { echo "bin/kestra links to $link"; exit 1; }

# The first run opens readme.qor in the user's editor, which is no part of
# Kestra: vim, run as root here, keeps its swap file beside the file, where a
# user's editor cannot write. Only that file and the folder's time it changes
# are left out.
snapshot() {
    (cd "$root" && find . -name '.*.sw?' -prune -o -type d -printf '%p %m\n' -o -printf '%p %m %s %T@\n' | sort)
}
before=$(snapshot)

start_x_server 1024x768
source_folder="$work/source"
target_folder="$work/target"
mkdir -p "$work/home" "$source_folder" "$target_folder"
printf 'installed\n' > "$source_folder/one.txt"
# The desktop's terminal is xterm here: a terminal that hands its windows to
# one running instance (terminator) would take the readme's editor and the
# session into one process.
mkdir "$work/bin"
ln -s "$(command -v xterm)" "$work/bin/x-terminal-emulator"
PATH="$work/bin:$PATH" start_kestra "$root/usr/bin/kestra" "$work/home" "$source_folder" "$target_folder"
wait_for_window

setup=$(wait_for_title '^Path Setup Configuration$') || {
    echo "the first run showed no Path Setup"; cat "$work/kestra.log"; exit 1
}
xdotool windowfocus --sync "$setup" key Return
for _ in $(seq 100); do
    xdotool search --name '^Path Setup Configuration$' > /dev/null 2>&1 || break
    sleep 0.1
done

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key End space alt+f c
name_new_archive 'packed' "New Archive did not show"
# The session does not pause by default: its terminal, whichever the
# desktop has, closes by itself; the archive tells that it ran.
listing=""
for _ in $(seq 300); do
    listing=$("$root/usr/bin/kestra" --list "$target_folder/packed.zip" 2> /dev/null) && break
    sleep 0.1
done
[[ "$listing" == "$(printf 'one.txt\t10')" ]] || {
    echo "the archive holds: $listing"; ls -la "$target_folder"; cat "$work/kestra.log"; exit 1
}
after=$(snapshot)
[[ "$before" == "$after" ]] || { echo "the installed tree changed:"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "the installed kestra compressed with the installed vantor and pkzip; the tree is unchanged"
