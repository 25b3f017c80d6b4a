# The build settings that hold bytes (QEL_WAKE_SEQUENCE, QEL_WAKE_REPLIES, the guards) are hex bytes
# apart by blanks or commas: "1B 1B 56" or "1B,1B,56". Every build that reads one reads it here.

# hex_bytes(SETTING COUNT RESULT): the bytes of SETTING as a list of two upper-case digits each
# ("1B;1B;56"); stops the configuration unless there are COUNT of them.
function(hex_bytes setting count result)
  string(STRIP "${${setting}}" text)
  string(REGEX REPLACE "[ \t,]+" ";" bytes "${text}")
  list(LENGTH bytes found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${setting} needs ${count} hex bytes, has ${found}: \"${${setting}}\"")
  endif()
  set(list "")
  foreach(byte IN LISTS bytes)
    if(NOT byte MATCHES "^[0-9A-Fa-f][0-9A-Fa-f]?$")
      message(FATAL_ERROR "${setting}: \"${byte}\" is not a hex byte")
    endif()
    string(TOUPPER "0${byte}" byte)
    string(REGEX REPLACE "^0(..)$" "\\1" byte "${byte}")
    list(APPEND list "${byte}")
  endforeach()
  set(${result} "${list}" PARENT_SCOPE)
endfunction()

# hex_initialiser(SETTING COUNT RESULT): the same bytes as a C++ initialiser ("0x1B, 0x1B, 0x56").
function(hex_initialiser setting count result)
  hex_bytes(${setting} ${count} bytes)
  list(TRANSFORM bytes PREPEND "0x")
  list(JOIN bytes ", " joined)
  set(${result} "${joined}" PARENT_SCOPE)
endfunction()
