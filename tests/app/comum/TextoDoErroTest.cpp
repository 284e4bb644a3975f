/*
 * Checks that an error message gets a full stop only when its last byte is a letter, a digit, '/',
 * ':', '?' or a byte above 0x7F. It stays as it is when it ends in '.', '!', ')', a quote, a blank
 * or '-', and when it is empty.
 */
#include "TextoDoErro.h"

#include <gtest/gtest.h>

namespace dravo {
namespace {

TEST(TextoDoErro, PontoFinalPelaUltimaLetra) {
  const struct {
    const char* nome;
    std::string_view mensagem;
    std::string_view texto;
  } casos[] = {
      {"letra", "Stream write error", "Stream write error."},
      {"dígito", "List index out of bounds 7", "List index out of bounds 7."},
      {"barra", "a/", "a/."},
      {"dois pontos", "a:", "a:."},
      {"interrogação", "a?", "a?."},
      {"byte acima de 0x7F", "n\xc3\xa3", "n\xc3\xa3."},
      {"ponto", "Fim.", "Fim."},
      {"exclamação", "Terminado!", "Terminado!"},
      {"parêntese", "List index out of bounds (3)", "List index out of bounds (3)"},
      {"aspas", "Cannot open file \"x\"", "Cannot open file \"x\""},
      {"branco", "a ", "a "},
      {"hífen (0x2D)", "a-", "a-"},
      {"barra é 0x2F", "/", "/."},
      {"vazia", "", ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(TextoDoErro(caso.mensagem), caso.texto);
  }
}

}  // namespace
}  // namespace dravo
