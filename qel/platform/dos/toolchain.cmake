# 16-bit real-mode code from the machine's own GNU toolchain: g++ -m16 compiles, GNU ld lays out the
# MZ executable. Nothing is linked by the compiler, so its checks stop at a static library.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
