/*
 * Tests CorrigirArquivoC460 through its observable effects: the progress texts it sends to a sink,
 * its calls to a message pump, and the bytes it leaves in the file. A Registro collects texts and
 * pump calls in one list, so each test checks their exact order. Its pump can start a nested
 * correction on a chosen call, which checks a second run started from inside the first. A line
 * that is rewritten is reported as a pump call followed by "index/last index". A finished run ends
 * with "Terminado!".
 */
#include "CorrecaoC460.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Excecoes.h"
#include "PastaTemporaria.h"
#include "SistemaQueNaoSubstitui.h"

namespace dravo {
namespace {

using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;

// What a run tells its sink and pump, in order: "pump" for each call of the pump.
struct Registro {
  std::vector<std::string> eventos;
  std::function<void()> naBomba;  // runs inside the n-th pump call, if set
  // Counts pump calls only while naBomba is set, and nested runs share it.
  int chamadaDaBomba = 0;
  // 1-based: with the default 1, the first pump call starts naBomba.
  int chamadaAlvo = 1;

  SaidaDeProgresso Saida() {
    return [this](std::string_view t) { eventos.emplace_back(t); };
  }
  BombaDeMensagens Bomba() {
    return [this] {
      eventos.emplace_back("pump");
      // The counter keeps rising after it reaches the target, so naBomba runs once. The nested
      // run's own pump call bumps it past the target, which stops an endless recursion.
      if (naBomba && ++chamadaDaBomba == chamadaAlvo) naBomba();
    };
  }
};

class CorrecaoC460 : public testing::Test {
 protected:
  PastaTemporaria pasta;
  Registro r;
};

TEST_F(CorrecaoC460, ProgressoSoNasLinhasReescritas) {
  std::string bytes;
  std::string esperado;
  for (int i = 0; i < 1000; ++i) {
    const std::string linha = (i == 10 || i == 999) ? "|C460|2D|00|000123|00012345678901|" : "|C470|1|0001|";
    const std::string corrigida = (i == 10 || i == 999) ? "|C460|2D|00|123|12345678901|" : linha;
    bytes += linha + "\n";
    esperado += corrigida + "\r\n";
  }
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, bytes);
  CorrigirArquivoC460(arquivo, r.Saida(), r.Bomba());
  EXPECT_EQ(r.eventos, (std::vector<std::string>{"pump", "10/999", "pump", "999/999", "Terminado!"}));
  EXPECT_EQ(Ler(arquivo), esperado);
}

// Even with nothing rewritten, the file is written back with CR LF ends and a final line end
// added.
TEST_F(CorrecaoC460, SemLinhasParaCorrigirAindaGrava) {
  struct Caso {
    std::string bytes, gravado;
    std::vector<std::string> eventos;
  };
  const Caso casos[] = {
      {"", "", {"Terminado!"}},
      {"|0000|01|\n|C460|000|\r", "|0000|01|\r\n|C460|000|\r\n", {"Terminado!"}},
      {"|C460|0001|", "|C460|1|\r\n", {"pump", "0/0", "Terminado!"}},
  };
  const std::string arquivo = pasta / "efd.txt";
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    r.eventos.clear();
    Escrever(arquivo, c.bytes);
    CorrigirArquivoC460(arquivo, r.Saida(), r.Bomba());
    EXPECT_EQ(r.eventos, c.eventos);
    EXPECT_EQ(Ler(arquivo), c.gravado);
  }
}

TEST_F(CorrecaoC460, ArquivoQueNaoAbreNaoRecebeTexto) {
  // A file that does not exist throws before any progress, and nothing is created.
  EXPECT_THROW(CorrigirArquivoC460(pasta / "falta.txt", r.Saida(), r.Bomba()), EFOpenError);
  EXPECT_TRUE(r.eventos.empty());
  EXPECT_EQ(pasta.Conteudo(), "");
}

TEST_F(CorrecaoC460, FalhaAoGravarDepoisDoProgresso) {
  teste::SistemaQueNaoSubstitui falho;
  Sistema& sistema = falho.sistema;
  const std::string arquivo = pasta / "efd.txt";
  const std::string original = "|C460|0001|\r\nx\r\n|C460|0002|\r\n";
  Escrever(arquivo, original);
  // All progress is reported before the write fails, so "Terminado!" is missing and the original
  // bytes stay.
  EXPECT_THROW(CorrigirArquivoC460(arquivo, r.Saida(), r.Bomba(), sistema), EWriteError);
  EXPECT_EQ(r.eventos, (std::vector<std::string>{"pump", "0/2", "pump", "2/2"}));
  EXPECT_EQ(Ler(arquivo), original);
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
}

TEST_F(CorrecaoC460, SegundaCorridaDentroDaBomba) {
  const std::string primeiro = pasta / "a.txt";
  const std::string segundo = pasta / "b.txt";
  Escrever(primeiro, "|C460|0001|\n|C460|0002|\n");
  Escrever(segundo, "|C460|0009|\n");
  r.naBomba = [&] { CorrigirArquivoC460(segundo, r.Saida(), r.Bomba()); };
  CorrigirArquivoC460(primeiro, r.Saida(), r.Bomba());
  EXPECT_EQ(r.eventos, (std::vector<std::string>{"pump", "pump", "0/0", "Terminado!", "0/1", "pump", "1/1",
                                                  "Terminado!"}));
  EXPECT_EQ(Ler(primeiro), "|C460|1|\r\n|C460|2|\r\n");
  EXPECT_EQ(Ler(segundo), "|C460|9|\r\n");
}

TEST_F(CorrecaoC460, SegundaCorridaNoMesmoArquivo) {
  // The second run reads the file before the first writes it: both write the same text.
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "|C460|0000000|\n|C460|0001|\n");
  r.naBomba = [&] { CorrigirArquivoC460(arquivo, r.Saida(), r.Bomba()); };
  CorrigirArquivoC460(arquivo, r.Saida(), r.Bomba());
  EXPECT_EQ(Ler(arquivo), "|C460|0000|\r\n|C460|1|\r\n");
  EXPECT_EQ(r.eventos.back(), "Terminado!");
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");

  // Run again on its own, a line whose corrected form still qualifies changes again.
  r.naBomba = nullptr;
  CorrigirArquivoC460(arquivo, r.Saida(), r.Bomba());
  // "|C460|0000|" still qualifies, and its first three zeros go again.
  EXPECT_EQ(Ler(arquivo), "|C460|0|\r\n|C460|1|\r\n");
}

}  // namespace
}  // namespace dravo
