#include "ListaDeLinhas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Excecoes.h"
#include "VarreduraDeLinhas.h"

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

// The line ends every instruction set finds, over a whole block: each entry as an offset in the
// block and whether it is CR LF.
std::vector<std::pair<std::size_t, bool>> FinsCom(Instrucoes instrucoes, const std::string& bytes) {
  std::vector<std::pair<std::size_t, bool>> fins;
  std::vector<std::uint32_t> entradas(kEntradasDeFins);
  const char* const inicio = bytes.data();
  const char* const fim = inicio + bytes.size();
  for (const char* p = inicio; p < fim; p += std::min(kBytesPorTrecho, static_cast<std::size_t>(fim - p))) {
    const Trecho t = VarrerFinsDeLinhaCom(instrucoes, inicio, fim, p, entradas.data());
    EXPECT_EQ(t.nul, std::memchr(p, '\0', std::min(kBytesPorTrecho, static_cast<std::size_t>(fim - p))) != nullptr);
    for (std::size_t k = 0; k < t.fins; ++k) {
      fins.emplace_back(static_cast<std::size_t>(p - inicio) + (entradas[k] >> 1), (entradas[k] & 1) != 0);
    }
  }
  return fins;
}

// The line ends byte by byte: a CR, or an LF without a CR right before it.
std::vector<std::pair<std::size_t, bool>> FinsModelo(const std::string& s) {
  std::vector<std::pair<std::size_t, bool>> fins;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') fins.emplace_back(i, i + 1 < s.size() && s[i + 1] == '\n');
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) fins.emplace_back(i, false);
  }
  return fins;
}

TEST(VarreduraDeLinhas, TodasAsInstrucoesAchamOsMesmosFins) {
  // Line ends and NUL bytes at and around the edges of the 64-byte windows and of the stretches.
  std::vector<std::string> blocos;
  for (std::size_t tamanho : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{130},
                              kBytesPorTrecho - 1, kBytesPorTrecho, kBytesPorTrecho + 1, 3 * kBytesPorTrecho + 70}) {
    for (const char* fimDeLinha : {"\r\n", "\r", "\n", "\n\r", "\r\r\n"}) {
      for (std::size_t onde : {std::size_t{0}, std::size_t{1}, std::size_t{62}, std::size_t{63}, std::size_t{64},
                               kBytesPorTrecho - 2, kBytesPorTrecho - 1, kBytesPorTrecho}) {
        std::string b(tamanho, 'x');
        if (onde < tamanho) b.replace(onde, std::min(std::strlen(fimDeLinha), tamanho - onde), fimDeLinha, std::min(std::strlen(fimDeLinha), tamanho - onde));
        blocos.push_back(b);
        if (onde + 5 < tamanho) {
          b[onde + 5] = '\0';
          blocos.push_back(b);
        }
      }
    }
  }
  std::string denso;  // a line end every few bytes, more than a window holds
  for (int i = 0; i < 3000; ++i) denso += i % 7 == 0 ? "\r" : (i % 3 == 0 ? "\r\n" : "a\n");
  blocos.push_back(denso);
  blocos.push_back(std::string(2 * kBytesPorTrecho + 3, '\n'));
  blocos.push_back(std::string(2 * kBytesPorTrecho + 3, '\r'));

  for (Instrucoes instrucoes : {Instrucoes::Simples, Instrucoes::Sse2, Instrucoes::Avx2}) {
    if (!Disponivel(instrucoes)) continue;
    SCOPED_TRACE(static_cast<int>(instrucoes));
    for (const std::string& b : blocos) {
      ASSERT_EQ(FinsCom(instrucoes, b), FinsModelo(b)) << testing::PrintToString(b.substr(0, 80));
    }
  }
  EXPECT_TRUE(Disponivel(InstrucoesEmUso()));
}

// A rewriting that drops every "x" after the mark, so that lines get shorter by as much as they
// hold of it.
bool SemX(std::string_view linha, std::size_t legiveis, char* destino, std::size_t& tamanho) noexcept {
  if (legiveis < linha.size() || linha.find('x') == std::string_view::npos) return false;
  char* s = destino;
  for (char c : linha) {
    if (c != 'x') *s++ = c;
  }
  tamanho = static_cast<std::size_t>(s - destino);
  return true;
}

// A rewriting that keeps the length: the line comes out as it was, but counts as rewritten.
bool Igual(std::string_view linha, std::size_t, char* destino, std::size_t& tamanho) noexcept {
  std::memmove(destino, linha.data(), linha.size());
  tamanho = linha.size();
  return true;
}

TEST(ListaDeLinhas, CorteQueReescreve) {
  struct Caso {
    std::string bytes;
    ListaDeLinhas::Reescrita reescrever;
    std::vector<std::string> linhas;
    std::vector<std::int64_t> reescritas;
  };
  const std::string longa(100, 'a');
  const Caso casos[] = {
      {"", SemX, {}, {}},
      {"@xx\r\n", SemX, {"@"}, {0}},
      {"@x", SemX, {"@"}, {0}},                   // room for the CR LF the last line lacks
      {"@xb", SemX, {"@b"}, {0}},                 // room for only one of its two bytes
      {"ab\nxx\n", SemX, {"ab", "xx"}, {}},       // no mark: nothing is handed over
      {"@xxa\r\nb\r\n@c\nd\ne\rf", SemX, {"@a", "b", "@c", "d", "e", "f"}, {0}},  // the room closes up
      {"a\n@xx\nb\nc\nd\n", SemX, {"a", "@", "b", "c", "d"}, {1}},  // bare LF ends before and after
      {"@\r\n@x\r\n@xx\r\n@\r\n", SemX, {"@", "@", "@", "@"}, {1, 2}},
      {"@xx\r\n" + longa + "\r\n@x\r\n" + longa, SemX, {"@", longa, "@", longa}, {0, 2}},
      {"@a\n@b\r@c", Igual, {"@a", "@b", "@c"}, {0, 1, 2}},  // no room at all: line ends stay apart
      {"@a\r\n\r\n@\n", Igual, {"@a", "", "@"}, {0, 2}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Bloco b = NovoBloco(c.bytes.size());
    if (!c.bytes.empty()) std::memcpy(b.dados.get(), c.bytes.data(), c.bytes.size());
    ListaDeLinhas lista(std::move(b), "@", c.reescrever);
    EXPECT_EQ(Linhas(lista), c.linhas);
    std::vector<std::int64_t> reescritas;
    lista.ParaCadaReescrita([&](std::int64_t i) { reescritas.push_back(i); });
    EXPECT_EQ(reescritas, c.reescritas);
    std::string texto;
    for (const std::string& l : c.linhas) texto += l + "\r\n";
    EXPECT_EQ(TextoDe(lista), texto);
    EXPECT_EQ(TextoDe(lista, 1), texto);
    // a line replaced afterwards, also one of those that stand at the start as text form
    if (!c.linhas.empty()) {
      lista.Substituir(0, "z");
      texto.replace(0, c.linhas[0].size(), "z");
      EXPECT_EQ(TextoDe(lista), texto);
    }
  }
}

TEST(ListaDeLinhas, MarcaDeTamanhoErrado) {
  EXPECT_THROW(ListaDeLinhas(NovoBloco(1), "", SemX), std::length_error);
  EXPECT_THROW(ListaDeLinhas(NovoBloco(1), "123456789", SemX), std::length_error);
}

TEST(ListaDeLinhas, TemNul) {
  EXPECT_FALSE(ListaDeLinhas::DeTexto("a\r\nb").TemNul());
  EXPECT_TRUE(ListaDeLinhas::DeTexto(std::string("a\r\n\0b", 5)).TemNul());
  EXPECT_TRUE(ListaDeLinhas::DeTexto(std::string(5000, 'a') + '\0').TemNul());
}

}  // namespace
}  // namespace dravo
