#!/bin/bash
# Lists a 10,000-member ARJ archive with `kestra --list` and with `arj l`,
# and prints both times (run by hand, not by ctest). Kestra's listing should
# take a small fraction of arj's.
#
#   bench/arjlist.sh PATH_TO_KESTRA [MEMBERS]
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 PATH_TO_KESTRA [MEMBERS]" >&2
    exit 2
fi
kestra=$(realpath "$1")
members=${2:-10000}
command -v arj > /dev/null || { echo "arj is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
(
    cd "$work/files"
    for ((i = 0; i < members; i++)); do
        echo "member $i" > "m$i.txt"
    done
    arj a ../many.arj '*' > /dev/null
)

# The best of three runs, in seconds.
best_time() {
    local best= start end took
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$@" > /dev/null
        end=$(date +%s.%N)
        took=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then
            best=$took
        fi
    done
    echo "$best"
}

listed=$("$kestra" --list "$work/many.arj" | wc -l)
[ "$listed" -eq "$members" ] || { echo "kestra listed $listed of $members" >&2; exit 1; }
echo "members:       $members ($(stat -c %s "$work/many.arj") bytes)"
echo "kestra --list: $(best_time "$kestra" --list "$work/many.arj") s"
echo "arj l:         $(best_time arj l "$work/many.arj") s"
