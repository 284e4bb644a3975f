/*
 * Converts the core's error text to screen text first, then shows the box while the modal guard
 * disables the application's windows.
 */
#include "ExibicaoDeErros.h"

#include "ModalNaAplicacao.h"
#include "Texto.h"
#include "TextoDoErro.h"

namespace dravo {

void ExibirErro(const std::wstring& titulo, std::string_view mensagem, HWND dono) {
  const std::wstring texto = ParaTela(TextoDoErro(mensagem));
  ModalNaAplicacao modal;
  MessageBoxW(dono, texto.c_str(), titulo.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace dravo
