#!/usr/bin/env bash
# Every C++ source and header of the tree is formatted as .clang-format says;
# lists the files clang-format would change.
set -euo pipefail
cd "$1"

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi

differing=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" > /dev/null 2>&1 || differing+=("$file")
done
if [[ ${#differing[@]} -gt 0 ]]; then
    echo "${#differing[@]} of ${#files[@]} files differ from clang-format's layout:"
    printf '  %s\n' "${differing[@]}"
    exit 1
fi
echo "${#files[@]} files formatted"
