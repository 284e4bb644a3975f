# Where the Windows packages of this build land, and their names.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(DRAVO_ARQUITETURA x64)
else()
  set(DRAVO_ARQUITETURA x86)
endif()
set(DRAVO_PACOTES ${CMAKE_BINARY_DIR}/pacotes)
set(DRAVO_ZIP ${DRAVO_PACOTES}/Dravo-windows-${DRAVO_ARQUITETURA}.zip)
set(DRAVO_INSTALADOR ${DRAVO_PACOTES}/Dravo-windows-${DRAVO_ARQUITETURA}-instalador.exe)
