# Prints the size of an MZ executable and the memory DOS must give it, read from its header.
# Usage: cmake -DEXECUTABLE=path -P print_figures.cmake
file(SIZE "${EXECUTABLE}" file_bytes)
file(READ "${EXECUTABLE}" header LIMIT 28 HEX)

function(header_word offset result)
  math(EXPR low "${offset} * 2")
  math(EXPR high "${offset} * 2 + 2")
  string(SUBSTRING "${header}" ${low} 2 low_byte)
  string(SUBSTRING "${header}" ${high} 2 high_byte)
  math(EXPR value "0x${high_byte}${low_byte}")
  set(${result} ${value} PARENT_SCOPE)
endfunction()

header_word(8 header_paragraphs)
header_word(10 extra_paragraphs)
math(EXPR load_module_bytes "${file_bytes} - ${header_paragraphs} * 16")
# The program segment prefix (256 bytes) comes in front of the load module.
math(EXPR memory_bytes "256 + ${load_module_bytes} + ${extra_paragraphs} * 16")
math(EXPR memory_kib "(${memory_bytes} + 1023) / 1024")
get_filename_component(name "${EXECUTABLE}" NAME)
message("${name}: ${file_bytes} bytes; needs ${memory_bytes} bytes (${memory_kib} KiB) of conventional memory")
