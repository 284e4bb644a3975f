// The application-wide error box.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace dravo {

// Shows `mensagem` (the core's bytes) with the full-stop rule in the system's message box: caption
// `titulo`, stop icon, one OK button, owned by `dono` and modal for the whole application.
// Returns once OK was pressed.
void ExibirErro(const std::wstring& titulo, std::string_view mensagem, HWND dono);

}  // namespace dravo
