// Texts between the core (UTF-8 bytes), the toolkit-free piece (UTF-16) and Win32 (wchar_t).
#pragma once

#include <string>
#include <string_view>

#include "Excecoes.h"

namespace dravo {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32's wide texts are UTF-16");

// A UTF-16 text of the shared layout as Win32 takes it.
inline std::wstring Largo(std::u16string_view texto) {
  return std::wstring(reinterpret_cast<const wchar_t*>(texto.data()), texto.size());
}

// The core's bytes as the screen shows them: UTF-8, or else the system's code page.
std::wstring ParaTela(std::string_view bytes);

// A path from the system, as the core takes it (UTF-8).
std::string ParaCaminho(std::wstring_view caminho);

// The window system refused something the window cannot do without: "<what>: <the system's
// reason>".
class ErroDoSistema : public Exception {
 public:
  explicit ErroDoSistema(std::string_view chamada);
};

}  // namespace dravo
