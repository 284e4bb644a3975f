#include "DialogoDeAbrir.h"

#include <commdlg.h>

#include "ModalNaAplicacao.h"

namespace dravo {

bool DialogoDeAbrir::Execute(HWND dono) {
  wchar_t nome[MAX_PATH] = {};
  arquivo_.copy(nome, kMaximo);
  OPENFILENAMEW dialogo = {};
  dialogo.lStructSize = sizeof dialogo;
  dialogo.hwndOwner = dono;
  dialogo.lpstrFile = nome;
  dialogo.nMaxFile = MAX_PATH;
  // No OFN_FILEMUSTEXIST nor OFN_PATHMUSTEXIST: the typed name of a missing file is accepted.
  dialogo.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  BOOL confirmado;
  {
    ModalNaAplicacao modal;
    confirmado = GetOpenFileNameW(&dialogo);
  }
  if (!confirmado) return false;
  arquivo_ = nome;
  return true;
}

}  // namespace dravo
