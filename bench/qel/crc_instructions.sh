#!/usr/bin/env bash
# Instructions per byte of the start-up CRC check, two ways:
#  - counted as executed: valgrind --tool=callgrind over qel_crc_driver (one pass over the whole modem
#    code), per function, divided by the image's length;
#  - counted in the generated code: crc16_update, far_byte and validate_modem_code compiled as the
#    MS-DOS build compiles them (16-bit, i386, -Os) and for x86-64 (-O3, as the Release build), and
#    disassembled. The update and far_byte have no branch, so every instruction in them runs once
#    per byte.
#
#   bench/qel/crc_instructions.sh BUILD_DIR      (BUILD_DIR has qel_crc_driver built)
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

layout="$build/generated/qel/images/image_layout.h"
bytes=$(sed -n 's/.*modem_code_length = \([0-9]*\);.*/\1/p' "$layout")

echo "Executed, x86-64 (callgrind over one check of $bytes bytes, $build/bench/qel/qel_crc_driver):"
if ! valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$build/bench/qel/qel_crc_driver" \
  >"$work/valgrind.log" 2>&1; then
  cat "$work/valgrind.log" >&2
  echo "callgrind failed (a sanitizer build does not run under valgrind)" >&2
  exit 1
fi
# Self counts per function; validate_modem_code's self count is its loop.
callgrind_annotate --auto=no "$work/callgrind.out" 2>/dev/null |
  awk -v bytes="$bytes" '
    /crc16_update\(unsigned char\)/            { gsub(",", "", $1); update = $1 }
    /far_byte\(unsigned short, unsigned short\)/ { gsub(",", "", $1); read = $1 }
    /validate_modem_code\(\)/                  { gsub(",", "", $1); loop = $1 }
    END {
      printf "  crc16_update          %6.2f per byte\n", update / bytes
      printf "  far_byte              %6.2f per byte\n", read / bytes
      printf "  validate_modem_code   %6.2f per byte (its own loop)\n", loop / bytes
      printf "  the whole check       %6.2f per byte\n", (update + read + loop) / bytes
    }'

# Instructions in one function of an object file, as disassembled.
count_in() {
  local object=$1 mode=$2 symbol=$3
  objdump -d $mode --no-show-raw-insn "$object" |
    awk -v symbol="<$symbol>:" '$2 == symbol { inside = 1; next } /^$/ { inside = 0 } inside && /^ *[0-9a-f]+:/ { n++ }
                                END { print n + 0 }'
}

# The flags of the MS-DOS build (qel/platform/dos/CMakeLists.txt).
dos_flags=(-m16 -march=i386 -ffreestanding -nostdlib -fno-exceptions -fno-rtti -fno-pic -fno-pie
           -ffunction-sections -fdata-sections -Os)
includes=(-std=c++17 "-I$source_dir" "-I$build/generated")
compile() {
  local name=$1 file=$2
  shift 2
  g++ "${includes[@]}" "$@" -c "$source_dir/$file" -o "$work/$name.o"
}
compile crc16_dos qel/images/crc16.cpp "${dos_flags[@]}"
compile validate_dos qel/images/validate_modem_code.cpp "${dos_flags[@]}"
compile far_byte_dos qel/platform/dos/far_byte.cpp "${dos_flags[@]}"
compile crc16_x64 qel/images/crc16.cpp -O3
compile validate_x64 qel/images/validate_modem_code.cpp -O3
compile far_byte_x64 qel/platform/linux/memory/far_byte.cpp -O3

echo "In the generated code (instructions, return included):"
printf "  %-22s %8s %8s\n" "" "MS-DOS" "x86-64"
printf "  %-22s %8s %8s\n" "crc16_update" "$(count_in "$work/crc16_dos.o" "-M i8086" _Z12crc16_updateh)" \
  "$(count_in "$work/crc16_x64.o" "" _Z12crc16_updateh)"
printf "  %-22s %8s %8s\n" "far_byte" "$(count_in "$work/far_byte_dos.o" "-M i8086" _Z8far_bytett)" \
  "$(count_in "$work/far_byte_x64.o" "" _Z8far_bytett)"
printf "  %-22s %8s %8s   (the whole function; listings follow)\n" "validate_modem_code" \
  "$(count_in "$work/validate_dos.o" "-M i8086" _Z19validate_modem_codev)" \
  "$(count_in "$work/validate_x64.o" "" _Z19validate_modem_codev)"
echo
echo "crc16_update as the MS-DOS build compiles it:"
objdump -d -M i8086 --no-show-raw-insn "$work/crc16_dos.o" | awk '/^[0-9a-f]+ <_Z12crc16_updateh>:/ { inside = 1 } inside && NF'
echo
echo "validate_modem_code as the MS-DOS build compiles it:"
objdump -d -M i8086 --no-show-raw-insn "$work/validate_dos.o" |
  awk '/^[0-9a-f]+ <_Z19validate_modem_codev>:/ { inside = 1 } inside && NF'
echo
echo "validate_modem_code for x86-64:"
objdump -d --no-show-raw-insn "$work/validate_x64.o" |
  awk '/^[0-9a-f]+ <_Z19validate_modem_codev>:/ { inside = 1 } inside && NF'
