#!/bin/sh
# Remakes the UU and XX encoded files of this folder: one with sharutils'
# uuencode, the others with Kestra's own encoder, whose path is the first
# argument (the build folder's bin/tools/uuencode). Run it from anywhere;
# the files are written beside this script.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 KESTRA_UUENCODE" >&2
    exit 2
fi
kestra_uuencode=$(realpath "$1")
out=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
seq 1 40 > numbers.txt
printf 'bytes \000\001\177\200\377 end\n' > bytes.bin
chmod 644 numbers.txt bytes.bin

rm -f "$out"/*.uue "$out"/*.xxe "$out"/*.u0? "$out"/*.x0?
/usr/bin/uuencode numbers.txt numbers.txt > "$out/sharutils.uue"
# Kestra's encoder names its output after the file: each form gets a
# folder of its own, and the sections are renamed after the form.
encode() {
    form=$1 file=$2
    shift 2
    mkdir "$form"
    (cd "$form" && "$kestra_uuencode" "$@" "../$file" > /dev/null)
    for section in "$form"/*; do
        cp "$section" "$out/$form.${section##*.}"
    done
}
encode plain numbers.txt -u -s 0
encode xx bytes.bin -x -s 0
encode table numbers.txt -t -L -s 1 -h 2
encode sections-xx numbers.txt -x -c -s 2
