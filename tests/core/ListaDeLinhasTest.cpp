#include "ListaDeLinhas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Excecoes.h"

namespace dravo {
namespace {

std::vector<std::string> Linhas(const ListaDeLinhas& lista) {
  std::vector<std::string> v;
  for (std::int64_t i = 0; i < lista.Contagem(); ++i) v.emplace_back(lista.Linha(i));
  return v;
}

std::string TextoDe(const ListaDeLinhas& lista, std::size_t maximo = 1024) {
  ListaDeLinhas::Texto texto(lista);
  std::string s;
  std::vector<std::string_view> pedacos(maximo);
  texto.Reiniciar();
  while (std::size_t n = texto.Proximos(pedacos.data(), maximo)) {
    for (std::size_t i = 0; i < n; ++i) s.append(pedacos[i]);
  }
  EXPECT_EQ(texto.Tamanho(), s.size());
  return s;
}

struct Corte {
  std::string bytes;
  std::vector<std::string> linhas;
  std::string texto;  // the text form written back
};

const Corte kCortes[] = {
    {"", {}, ""},
    {"\r\n", {""}, "\r\n"},
    {"\n", {""}, "\r\n"},
    {"\r", {""}, "\r\n"},
    {"A", {"A"}, "A\r\n"},
    {"A\r", {"A"}, "A\r\n"},
    {"A\nB\n", {"A", "B"}, "A\r\nB\r\n"},
    {"A\r\nB", {"A", "B"}, "A\r\nB\r\n"},
    {"A\rB\r\n", {"A", "B"}, "A\r\nB\r\n"},
    {"A\n\rB", {"A", "", "B"}, "A\r\n\r\nB\r\n"},
    {"A\n\r\nB", {"A", "", "B"}, "A\r\n\r\nB\r\n"},
    {"A\r\r\nB", {"A", "", "B"}, "A\r\n\r\nB\r\n"},
    {"A\n\nB", {"A", "", "B"}, "A\r\n\r\nB\r\n"},
    {"A\r\n\nB", {"A", "", "B"}, "A\r\n\r\nB\r\n"},
    {"A\r\n\r\n", {"A", ""}, "A\r\n\r\n"},
    {"\n\n\n", {"", "", ""}, "\r\n\r\n\r\n"},
    {"\r\r", {"", ""}, "\r\n\r\n"},
    {"x\ny\r\n", {"x", "y"}, "x\r\ny\r\n"},
    {"same\r\nsame\r\n\r\nsame", {"same", "same", "", "same"}, "same\r\nsame\r\n\r\nsame\r\n"},
    {" \tA \t\r\n", {" \tA \t"}, " \tA \t\r\n"},
    {"\xEF\xBB\xBF|0000|\xE7\xE3\xFF\r\n", {"\xEF\xBB\xBF|0000|\xE7\xE3\xFF"}, "\xEF\xBB\xBF|0000|\xE7\xE3\xFF\r\n"},
};

TEST(ListaDeLinhas, CortaETornaATextoComCrLf) {
  for (const Corte& c : kCortes) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const ListaDeLinhas lista = ListaDeLinhas::DeTexto(c.bytes);
    EXPECT_EQ(Linhas(lista), c.linhas);
    EXPECT_EQ(TextoDe(lista), c.texto);
    EXPECT_EQ(TextoDe(lista, 1), c.texto);  // one piece at a time
  }
}

TEST(ListaDeLinhas, IndiceForaDosLimites) {
  ListaDeLinhas lista = ListaDeLinhas::DeTexto("a\r\nb\r\n");
  for (std::int64_t i : {std::int64_t{-1}, std::int64_t{2}, std::int64_t{1} << 40}) {
    SCOPED_TRACE(i);
    try {
      (void)lista.Linha(i);
      ADD_FAILURE() << "no error";
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(i) + ")");
    }
    EXPECT_THROW(lista.Substituir(i, "x"), EStringListError);
  }
  EXPECT_EQ(Linhas(lista), (std::vector<std::string>{"a", "b"}));
}

TEST(ListaDeLinhas, SubstituirMantemAsOutrasLinhas) {
  struct Troca {
    std::int64_t i;
    std::string linha;
  };
  const std::string original = "um\r\ndois\r\ntres\nquatro\rcinco";
  const std::vector<std::vector<Troca>> sequencias = {
      {{1, "2"}},                                  // shorter, in place
      {{1, "DOIS"}},                               // same length
      {{1, "dois e meio, bem mais longo"}},        // longer
      {{0, ""}, {4, ""}},                          // emptied
      {{1, "d"}, {1, "dois!"}, {1, "do"}},          // shorter, then longer than the slot, then shorter
      {{2, "tres tres tres"}, {2, "3"}, {2, ""}},  // longer, then back
  };
  for (const auto& trocas : sequencias) {
    ListaDeLinhas lista = ListaDeLinhas::DeTexto(original);
    std::vector<std::string> esperado = Linhas(lista);
    for (const Troca& t : trocas) {
      lista.Substituir(t.i, t.linha);
      esperado[static_cast<std::size_t>(t.i)] = t.linha;
    }
    SCOPED_TRACE(trocas.back().linha);
    EXPECT_EQ(lista.Contagem(), 5);
    EXPECT_EQ(Linhas(lista), esperado);
    std::string texto;
    for (const auto& l : esperado) texto += l + "\r\n";
    EXPECT_EQ(TextoDe(lista), texto);
    EXPECT_EQ(TextoDe(lista, 2), texto);
  }
}

TEST(ListaDeLinhas, SubstituirPorUmaVistaDaPropriaLista) {
  ListaDeLinhas lista = ListaDeLinhas::DeTexto("abcdef\r\nxy\r\n");
  lista.Substituir(0, lista.Linha(0).substr(2));  // overlapping move inside the block
  EXPECT_EQ(lista.Linha(0), "cdef");
  lista.Substituir(1, "um texto bem mais longo que o lugar");
  lista.Substituir(1, lista.Linha(1).substr(3, 5));  // a view of the line's own storage
  EXPECT_EQ(lista.Linha(1), "texto");
  EXPECT_EQ(TextoDe(lista), "cdef\r\ntexto\r\n");
}

TEST(ListaDeLinhas, LinhaMuitoLonga) {
  // Longer than what one index word can hold: kept aside, still read, replaced and written.
  std::string longa(std::size_t{1} << 24, 'x');
  const std::string bytes = "a\r\n" + longa + "\nb";
  ListaDeLinhas lista = ListaDeLinhas::DeTexto(bytes);
  ASSERT_EQ(lista.Contagem(), 3);
  EXPECT_EQ(lista.Linha(1).size(), longa.size());
  EXPECT_EQ(lista.Linha(2), "b");
  EXPECT_EQ(TextoDe(lista), "a\r\n" + longa + "\r\nb\r\n");
  lista.Substituir(1, "curta");
  EXPECT_EQ(lista.Linha(1), "curta");
  longa.push_back('y');
  lista.Substituir(1, longa);
  EXPECT_EQ(lista.Linha(1), longa);
  EXPECT_EQ(TextoDe(lista), "a\r\n" + longa + "\r\nb\r\n");
}

TEST(ListaDeLinhas, MuitasLinhasAtravessamOsPedacosDoIndice) {
  std::string bytes;
  constexpr int kLinhas = (1 << 21) + 5;  // into the third chunk of 2^20 words
  for (int i = 0; i < kLinhas; ++i) bytes += std::to_string(i) + (i % 3 == 0 ? "\n" : "\r\n");
  ListaDeLinhas lista = ListaDeLinhas::DeTexto(bytes);
  ASSERT_EQ(lista.Contagem(), kLinhas);
  for (int i : {0, (1 << 20) - 1, 1 << 20, 1 << 21, kLinhas - 1}) EXPECT_EQ(lista.Linha(i), std::to_string(i));
  lista.Substituir((1 << 20) + 7, "x");
  std::string esperado;
  for (int i = 0; i < kLinhas; ++i) esperado += (i == (1 << 20) + 7 ? "x" : std::to_string(i)) + "\r\n";
  EXPECT_EQ(TextoDe(lista), esperado);
}

}  // namespace
}  // namespace dravo
