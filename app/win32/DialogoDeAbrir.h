// The file-open dialog of the command "Corrigir CPF C460".
#pragma once

#include <windows.h>

#include <string>

namespace dravo {

class DialogoDeAbrir {
 public:
  // The most characters of a full path the dialog gives: MAX_PATH less the final NUL.
  static constexpr std::size_t kMaximo = MAX_PATH - 1;

  // Shows the system's open dialog, owned by `dono` (the application window) and modal for the
  // whole application: Explorer style, every file listed, no title of its own, no read-only box,
  // resizable, the name of a missing file (even in a missing folder) accepted, the last confirmed
  // choice proposed. Returns true when a file was confirmed; FileName() is then its full path.
  // Returns false when it was cancelled or failed (a longer path); FileName() stays as it was.
  bool Execute(HWND dono);

  // The last confirmed choice; empty before the first.
  const std::wstring& FileName() const { return arquivo_; }

 private:
  std::wstring arquivo_;
};

}  // namespace dravo
