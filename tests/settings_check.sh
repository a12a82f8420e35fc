#!/usr/bin/env bash
# settings_check.sh: settings that are not plain numbers or a plain address stop the configure with
# an error naming them, and a tail constant out of its bounds fails to compile.
# Arguments: the C++ compiler, the source root, the generated settings header of the build, and cmake.
set -euo pipefail
cxx=$1 root=$2 settings=$3 cmake=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/validation"

# ---- At configure time, in a build of its own

build="$dir/build"
header="$build/generated/validation/settings.h"
# Every other setting back at its default, then these.
configure() {
    "$cmake" -S "$root" -B "$build" -DQUANDREL_TESTS=OFF -DCMAKE_CXX_COMPILER="$cxx" -U 'QUANDREL_*' "$@" \
        >"$dir/configure.log" 2>&1
}
configure || { cat "$dir/configure.log"; echo "FAIL: the default settings do not configure"; exit 1; }

refused() {  # variable, value
    if configure "-D$1=$2"; then
        echo "FAIL: $1 = '$2' configures"
        exit 1
    fi
    grep -q "$1" "$dir/configure.log" || { cat "$dir/configure.log"; echo "FAIL: the error does not name $1"; exit 1; }
}

not_numbers=(
    "DRAW_BASE=0x10" "DRAW_SPAN=1e1" "SWAP_START=+1" "SWAP_END=19.0" "SWAP_STEP= 2" "SWAP_SUM=4 1"
    "CODE_DIVISOR=" "QUOTIENT_DIVISOR=seven" "ZERO_FILL_EXPONENT=--2" "BUMP_STEP=3;4" "FIRST_PLANT=-"
    "PLANT_FACTOR=2147483648" "PLANT_OFFSET=-99999999999999999999"
)
for case in "${not_numbers[@]}"; do refused "QUANDREL_TAIL_${case%%=*}" "${case#*=}"; done

# Decimal digits are read as decimal, whatever zeros lead them.
numbers=("PLANT_OFFSET=010 kPlantOffset 10" "DRAW_BASE=-007 kDrawBase -7" "SWAP_SUM=0 kSwapSum 0"
         "CODE_DIVISOR=2147483647 kCodeDivisor 2147483647" "BUMP_STEP=-2147483648 kBumpStep -2147483648")
for case in "${numbers[@]}"; do
    read -r setting constant value <<<"$case"
    configure "-DQUANDREL_TAIL_$setting" || { cat "$dir/configure.log"; echo "FAIL: $setting does not configure"; exit 1; }
    grep -q "int $constant = $value;" "$header" || { echo "FAIL: $setting gives $(grep "$constant" "$header")"; exit 1; }
done

# The address reaches the message exactly as given; a control character in it is refused.
address='say "hi" \ back, \\n \\ é@scores.example'
configure "-DQUANDREL_SCORE_EMAIL=$address" || { cat "$dir/configure.log"; echo "FAIL: the address does not configure"; exit 1; }
printf '#include <cstdio>\n#include "validation/settings.h"\nint main() { std::fputs(settings::kScoreKeeperEmail, stdout); }\n' \
    >"$dir/email.cpp"
"$cxx" -std=c++20 -I"$build/generated" "$dir/email.cpp" -o "$dir/email"
[ "$("$dir/email")" = "$address" ] || { echo "FAIL: the address reads '$("$dir/email")'"; exit 1; }
controls=($'\t' $'\n' $'\x01' $'\x1f' $'\x7f' $'\xc2\x85')
for control in "${controls[@]}"; do refused QUANDREL_SCORE_EMAIL "a${control}b@scores.example"; done

# ---- At compile time: bounds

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
echo "settings: ${#not_numbers[@]} numbers that are not plain and ${#controls[@]} addresses with control characters refused" \
    "when configured, ${#numbers[@]} numbers read as decimal, the address kept as given;" \
    "${#bad[@]} settings out of bounds refused at compile time"
