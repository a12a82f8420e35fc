#!/usr/bin/env bash
# settings_check.sh: a build with a tail constant out of its bounds must fail to compile.
# Arguments: the C++ compiler, the source root and the generated settings header of the build.
set -euo pipefail
cxx=$1 root=$2 settings=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/validation"

compiles() {
    "$cxx" -std=c++20 -fsyntax-only -I"$dir" -I"$root/src" "$root/src/validation/code_tail.cpp" 2>/dev/null
}

cp "$settings" "$dir/validation/settings.h"
compiles || { echo "FAIL: the default settings do not compile"; exit 1; }

bad=(
    "kDrawBase 5" "kDrawSpan 91" "kDrawSpan 0" "kSwapStart 0" "kSwapEnd 21" "kSwapStep 0"
    "kSwapSum 60" "kSwapSum 30" "kCodeDivisor 1" "kQuotientDivisor 0" "kZeroFillExponent 9"
    "kZeroFillExponent -1" "kBumpStep 0" "kBumpStep 10" "kFirstPlant 41" "kPlantFactor 5"
    "kPlantOffset 4" "kPlantOffset 14"
)
for case in "${bad[@]}"; do
    read -r name value <<<"$case"
    sed "s/\(int $name = \)[-0-9]*;/\1$value;/" "$settings" >"$dir/validation/settings.h"
    grep -q "int $name = $value;" "$dir/validation/settings.h" || { echo "FAIL: no setting $name"; exit 1; }
    if compiles; then
        echo "FAIL: $name = $value compiles"
        exit 1
    fi
done
echo "settings: ${#bad[@]} settings out of bounds refused at compile time"
