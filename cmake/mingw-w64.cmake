# Cross-building the Windows programs with mingw-w64 (the -posix compilers, for std::thread and
# friends), linked statically so no DLL has to travel beside them. Included by the per-processor
# toolchain files, which set DRAVO_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${DRAVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRAVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRAVO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DRAVO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the test programs through wine, in whatever WINEPREFIX the environment names. 64-bit
# programs go straight to wine64: the `wine` launcher prefers the 32-bit loader whenever wine32 is
# installed, which a kernel without 32-bit support cannot start. WINELOADER makes the programs that
# a test starts use the same loader.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  find_program(DRAVO_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
endif()
find_program(DRAVO_WINE wine)
if(DRAVO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINELOADER=${DRAVO_WINE64} ${DRAVO_WINE64})
elseif(DRAVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVO_WINE})
endif()
