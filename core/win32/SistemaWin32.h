// The operating system seam on Windows.
#pragma once

#include <string>

#include "Sistema.h"
#include "win32/ChamadasWin32.h"

namespace dravo {

// Paths are UTF-8 and become UTF-16 here, so every name the file system holds can be given; a path
// of more than 240 characters is passed in its \\?\ form. Sharing is the system's own: the file is
// open with FILE_SHARE_READ while read and with no sharing until right before ReplaceFileW puts the
// new file in its place. Should the system lose the original inside that call and then fail to
// give the new file the name too, the new file stays, hidden, beside it (EWriteError): it is then
// the only copy of the text. Every Win32 call goes through `chamadas`, which must outlive this
// object.
class SistemaWin32 final : public Sistema {
 public:
  explicit SistemaWin32(ChamadasWin32& chamadas);

  Bloco LerArquivo(const std::string& caminho) override;
  void GravarArquivo(const std::string& caminho, Conteudo& conteudo) override;
  // The result of GetFullPathNameW, in UTF-8; `caminho` itself when that fails.
  std::string CaminhoCompleto(const std::string& caminho) override;
  // The text of FormatMessageW for the Win32 error `codigo`, in UTF-8, "" when there is none.
  std::string TextoDoErro(int codigo) override;

 private:
  std::wstring Completo(const std::wstring& caminho);

  ChamadasWin32& c_;
};

}  // namespace dravo
