/*
 * Checks the stored Form1 layout against fixed tables. One test covers TextoDoAtalho's text for
 * several shortcut combinations. The other checks each entry of kEntradasDeArquivo1 by member
 * name, caption, enabled state and shortcut text. Every case runs under SCOPED_TRACE, so a failure
 * names its case.
 */
#include "DisposicaoDoForm1.h"

#include <gtest/gtest.h>

#include <string>

namespace dravo {
namespace {

// Narrows each UTF-16 unit to one char for the trace, which is exact only for ASCII, as every
// expected text here is.
std::string Ascii(std::u16string_view texto) { return std::string(texto.begin(), texto.end()); }

// The cases show the modifiers in the order Shift, Ctrl, Alt before the key, and an empty shortcut
// giving an empty text.
TEST(DisposicaoDoForm1, TextoDoAtalho) {
  const struct {
    Atalho atalho;
    std::u16string_view texto;
  } casos[] = {
      {{.ctrl = true, .letra = u'A'}, u"Ctrl+A"},
      {{.funcao = 1}, u"F1"},
      {{.alt = true, .funcao = 4}, u"Alt+F4"},
      {{.shift = true, .ctrl = true, .alt = true, .letra = u'7'}, u"Shift+Ctrl+Alt+7"},
      {{.funcao = 12}, u"F12"},
      {{}, u""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(Ascii(caso.texto));
    EXPECT_EQ(TextoDoAtalho(caso.atalho), caso.texto);
  }
}

// The menu "Arquivo" as it is stored: order, captions, states and shortcut texts.
TEST(DisposicaoDoForm1, MenuArquivo) {
  const struct {
    const char* membro;
    std::u16string_view legenda;
    bool habilitada;
    std::u16string_view atalho;
  } esperadas[] = {
      {"Abrior1", u"Abrir", false, u"Ctrl+A"},   {"Salvar1", u"Salvar", false, u"Ctrl+S"},
      {"N2", u"-", true, u""},                    {"CorrigirCPFC4601", u"Corrigir CPF C460", true, u"F1"},
      {"N1", u"-", true, u""},                    {"Sair1", u"Sair", true, u"Alt+F4"},
  };
  // ASSERT ends the test on a count mismatch, so the loop never indexes past esperadas.
  ASSERT_EQ(std::size(esperadas), kEntradasDeArquivo1.size());
  for (std::size_t i = 0; i < kEntradasDeArquivo1.size(); ++i) {
    const EntradaDoMenu& e = kEntradasDeArquivo1[i];
    SCOPED_TRACE(esperadas[i].membro);
    EXPECT_STREQ(e.membro, esperadas[i].membro);
    EXPECT_EQ(e.legenda, esperadas[i].legenda);
    EXPECT_EQ(e.habilitada, esperadas[i].habilitada);
    EXPECT_EQ(TextoDoAtalho(e.atalho), esperadas[i].atalho);
  }
}

}  // namespace
}  // namespace dravo
