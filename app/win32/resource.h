// Resource and command ids of the Win32 window.
#pragma once

// The menu commands: kIdDoPrimeiroComando + the entry's Comando.
#define kIdDoPrimeiroComando 100
