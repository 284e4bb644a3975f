/*
 * Checks how access keys are picked for one menu level and written into captions. Each caption
 * gets the first character that no earlier caption on the same level holds, comparing letters
 * without regard to case, and the '&' is placed before that character. The tests drive
 * PosicoesDasTeclasDeAcesso alone, then LegendaComTecla alone, then both together over the stored
 * Arquivo menu.
 */
#include "TeclasDeAcesso.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisposicaoDoForm1.h"

namespace dravo {
namespace {

// Narrows each UTF-16 unit to one char, only so the trace can name the case; the LegendaMarcada
// captions are ASCII.
std::string Ascii(std::u16string_view texto) { return std::string(texto.begin(), texto.end()); }

struct CasoDeTeclas {
  const char* nome;
  std::vector<std::u16string_view> legendas;
  std::vector<std::ptrdiff_t> posicoes;
};

TEST(TeclasDeAcesso, PrimeiraLetraLivreDoNivel) {
  // In "Sair", S and a are already taken by Salvar and Abrir, so the key is i at position 2. In "X
  // 2", X counts as the taken x and the blank is skipped, which leaves the digit at position 2. A
  // position of -1 means no character is free.
  const CasoDeTeclas casos[] = {
      {"menu Arquivo: A, S, C, i", {u"Abrir", u"Salvar", u"Corrigir CPF C460", u"Sair"}, {0, 0, 0, 2}},
      {"barra de menus", {u"Arquivo"}, {0}},
      {"maiúscula e minúscula são a mesma tecla", {u"abc", u"Abc", u"CBA"}, {0, 1, 0}},
      {"brancos e sinais não são teclas", {u"  -x", u"X 2"}, {3, 2}},
      {"segunda letra", {u"ab", u"ab"}, {0, 1}},
      {"sem letra livre", {u"ab", u"ba", u"a"}, {0, 0, -1}},
      {"legenda vazia", {u"", u"e"}, {-1, 0}},
      {"letra acentuada", {u"ção", u"Ção"}, {0, 1}},
      {"ÿ e Ÿ", {u"\u00ff", u"\u0178x"}, {0, 1}},
  };
  for (const CasoDeTeclas& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(PosicoesDasTeclasDeAcesso(caso.legendas), caso.posicoes);
  }
}

TEST(TeclasDeAcesso, LegendaMarcada) {
  const struct {
    std::u16string_view legenda;
    std::ptrdiff_t posicao;
    std::u16string_view marcada;
  } casos[] = {
      {u"Abrir", 0, u"&Abrir"},
      {u"Sair", 2, u"Sa&ir"},
      {u"Sair", -1, u"Sair"},
      {u"A&B", 2, u"A&&&B"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(Ascii(caso.legenda));
    EXPECT_EQ(LegendaComTecla(caso.legenda, caso.posicao), caso.marcada);
  }
}

// The menu as it is stored gets the keys that the window shows: "&Abrir", "&Salvar", "&Corrigir CPF
// C460", "Sa&ir", separators left out.
TEST(TeclasDeAcesso, MenuArquivo) {
  std::vector<std::u16string_view> legendas;
  for (const EntradaDoMenu& e : kEntradasDeArquivo1)
    if (!e.Separador()) legendas.push_back(e.legenda);
  const std::vector<std::ptrdiff_t> posicoes = PosicoesDasTeclasDeAcesso(legendas);
  std::vector<std::u16string> marcadas;
  for (std::size_t i = 0; i < legendas.size(); ++i) marcadas.push_back(LegendaComTecla(legendas[i], posicoes[i]));
  EXPECT_EQ(marcadas, (std::vector<std::u16string>{u"&Abrir", u"&Salvar", u"&Corrigir CPF C460", u"Sa&ir"}));
  EXPECT_EQ(PosicoesDasTeclasDeAcesso({kArquivo1.legenda}), std::vector<std::ptrdiff_t>{0});
}

}  // namespace
}  // namespace dravo
