// Makes a system dialog modal for the whole application, not only for its owner window.
#pragma once

#include <windows.h>

#include <vector>

namespace dravo {

// While it lives, every enabled visible top-level window of this thread is disabled. At its end
// they are enabled again, and the window that was active, and the one that had the keyboard
// focus, get them back. A dialog disables only its owner; the main window is owned by the
// application window and would stay usable without this.
class ModalNaAplicacao {
 public:
  ModalNaAplicacao();
  ~ModalNaAplicacao();
  ModalNaAplicacao(const ModalNaAplicacao&) = delete;
  ModalNaAplicacao& operator=(const ModalNaAplicacao&) = delete;

 private:
  HWND ativa_;
  HWND foco_;
  std::vector<HWND> desabilitadas_;
};

}  // namespace dravo
