#!/bin/sh
# Writes names.pak with arc 5.21 (package arc) from files whose names a
# shell, a pattern or a terminal would take for something else. Run it in
# this folder.
set -e
here=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make() {
    printf '%s\n' "$2" > "$1"
}
make 'say "hi".txt' 'twelve characters, the most arc keeps'
make "$(printf 'bad\377\376.txt')" 'bytes that are no UTF-8'
make "$(printf 'ctl\001.txt')" 'a control character'
make "$(printf 'tab\t.txt')" 'a tab'
make "$(printf 'cr\r.txt')" 'a carriage return'
make '. .' 'dots and a blank'
make ' lead.txt' 'a leading blank'
make '[ab]' 'a pattern'
make '-rf.txt' 'a switch'
make '$HOME.txt' "$(yes 'a variable, and enough of it to be packed' | head -n 20)"
# The glob leaves out names that start with a dot.
rm -f "$here/names.pak"
arc a "$here/names.pak" * '. .' </dev/null
chmod 644 "$here/names.pak"

