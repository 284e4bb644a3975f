/*
 * Disables the thread's visible, enabled top-level windows through an enumeration callback that
 * records each one; the destructor enables only those recorded again, then gives back activation
 * and focus.
 */
#include "ModalNaAplicacao.h"

namespace dravo {

namespace {

BOOL CALLBACK Desabilitar(HWND janela, LPARAM lista) noexcept {
  if (IsWindowVisible(janela) && IsWindowEnabled(janela)) {
    try {
      // Recorded before it is disabled, so every window disabled here is one the destructor
      // enables again.
      reinterpret_cast<std::vector<HWND>*>(lista)->push_back(janela);
    } catch (...) {
      return FALSE;  // no memory to remember it: leave it enabled
    }
    EnableWindow(janela, FALSE);
  }
  return TRUE;
}

}  // namespace

ModalNaAplicacao::ModalNaAplicacao() : ativa_(GetActiveWindow()), foco_(GetFocus()) {
  EnumThreadWindows(GetCurrentThreadId(), &Desabilitar, reinterpret_cast<LPARAM>(&desabilitadas_));
}

ModalNaAplicacao::~ModalNaAplicacao() {
  // A window destroyed while the dialog was up is skipped.
  for (HWND janela : desabilitadas_)
    if (IsWindow(janela)) EnableWindow(janela, TRUE);
  if (ativa_ != nullptr && IsWindow(ativa_)) SetActiveWindow(ativa_);
  if (foco_ != nullptr && IsWindow(foco_)) SetFocus(foco_);
}

}  // namespace dravo
