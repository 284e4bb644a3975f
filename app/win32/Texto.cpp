/*
 * Converts between the core's bytes and Win32 wide text, and builds system errors from the
 * thread's last error code.
 */
#include "Texto.h"

#include <windows.h>

#include "Sistema.h"
#include "win32/Utf16.h"

namespace dravo {

std::wstring ParaTela(std::string_view bytes) {
  if (std::optional<std::wstring> texto = ParaUtf16(bytes)) return *std::move(texto);
  // Bytes that are not valid UTF-8 are decoded with the ANSI code page: the first call only sizes,
  // the second fills.
  const int tamanho = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring texto(static_cast<std::size_t>(tamanho), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), texto.data(), tamanho);
  return texto;
}

std::string ParaCaminho(std::wstring_view caminho) { return ParaUtf8(caminho); }

// GetLastError is read here, so the error must be built right after the failing call.
ErroDoSistema::ErroDoSistema(std::string_view chamada)
    : Exception(std::string(chamada) + ": " + SistemaPadrao().TextoDoErro(static_cast<int>(GetLastError()))) {}

}  // namespace dravo
