# Sourced by the qel benchmark scripts with $build set: the firmware pair that build embeds
# (loader_hex, modem_hex) and the image sizes it generated (loader_bytes, modem_bytes).
setting() { sed -n "s/^$1:FILEPATH=//p" "$build/CMakeCache.txt"; }
loader_hex=$(setting QEL_LOADER_HEX)
modem_hex=$(setting QEL_MODEM_HEX)
: "${loader_hex:=$build/qel/images/synthetic/loader.hex}"
: "${modem_hex:=$build/qel/images/synthetic/modem.hex}"
layout="$build/generated/qel/images/image_layout.h"
loader_bytes=$(sed -n 's/.*loader_length = \([0-9]*\);.*/\1/p' "$layout")
modem_bytes=$(sed -n 's/.*modem_code_length = \([0-9]*\);.*/\1/p' "$layout")
