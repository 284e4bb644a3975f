// The system's own seam, whose one call that puts the new file in the old one's place fails with
// "access denied": everything before it, the writing of the new file included, really happens.
#pragma once

#ifdef _WIN32
#include "win32/ChamadasWin32ComFalha.h"
#include "win32/SistemaWin32.h"
#else
#include <cerrno>

#include "posix/ChamadasComFalha.h"
#include "posix/SistemaPosix.h"
#endif

namespace dravo::teste {

#ifdef _WIN32
struct SistemaQueNaoSubstitui {
  SistemaQueNaoSubstitui() { chamadas.FalharEm("ReplaceFileW", ERROR_ACCESS_DENIED); }
  ChamadasWin32ComFalha chamadas;
  SistemaWin32 sistema{chamadas};
};
#else
struct SistemaQueNaoSubstitui {
  SistemaQueNaoSubstitui() { chamadas.FalharEm("rename", EACCES); }
  ChamadasComFalha chamadas;
  SistemaPosix sistema{chamadas};
};
#endif

}  // namespace dravo::teste
