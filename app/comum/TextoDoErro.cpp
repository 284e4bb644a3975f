/*
 * Copies the message and appends ".": "Falhou" becomes "Falhou.", while "Falhou." and "x)" stay as
 * they are.
 */
#include "TextoDoErro.h"

namespace dravo {

std::string TextoDoErro(std::string_view mensagem) {
  std::string texto(mensagem);
  if (!texto.empty() && static_cast<unsigned char>(texto.back()) > 0x2E) texto += '.';
  return texto;
}

}  // namespace dravo
