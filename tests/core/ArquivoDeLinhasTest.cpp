// Reading a file into lines and writing them back, through the system's own seam.
#include "ArquivoDeLinhas.h"

#include <gtest/gtest.h>

#include <string>

#include "Excecoes.h"
#include "PastaTemporaria.h"

namespace dravo {
namespace {

using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;

class ArquivoDeLinhas : public testing::Test {
 protected:
  PastaTemporaria pasta;
};

TEST_F(ArquivoDeLinhas, LeEGravaDeVolta) {
  struct Caso {
    std::string bytes;
    std::string gravado;
  };
  const Caso casos[] = {
      {"", ""},
      {"A\r\nB\r\n", "A\r\nB\r\n"},
      {"A\nB", "A\r\nB\r\n"},
      {"A\n\rB", "A\r\n\r\nB\r\n"},
      {"\xEF\xBB\xBF|0000|\r\n\xE7\xE3\xFF \t\r\n", "\xEF\xBB\xBF|0000|\r\n\xE7\xE3\xFF \t\r\n"},
  };
  const std::string arquivo = pasta / "efd.txt";
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Escrever(arquivo, c.bytes);
    ListaDeLinhas lista = LerLinhas(arquivo);
    GravarLinhas(lista, arquivo);
    EXPECT_EQ(Ler(arquivo), c.gravado);
    EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
  }
}

TEST_F(ArquivoDeLinhas, GravarCriaUmArquivoQueFalta) {
  const std::string arquivo = pasta / "novo.txt";
  GravarLinhas(ListaDeLinhas::DeTexto("x\ny"), arquivo);
  EXPECT_EQ(Ler(arquivo), "x\r\ny\r\n");
  EXPECT_EQ(pasta.Conteudo(), "novo.txt ");
}

TEST_F(ArquivoDeLinhas, ArquivoComNulERecusadoSemGravar) {
  const std::string arquivo = pasta / "assinado.txt";
  const std::string bytes = std::string("|0000|\r\n|9999|1|\r\n") + '\0' + "\x30\x82\x01";
  Escrever(arquivo, bytes);
  try {
    (void)LerLinhas(arquivo);
    ADD_FAILURE() << "no error";
  } catch (const EArquivoNaoTexto& e) {
    EXPECT_NE(e.Message().find("\"" + arquivo + "\""), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("não foi alterado"), std::string::npos);
  }
  EXPECT_EQ(Ler(arquivo), bytes);
}

}  // namespace
}  // namespace dravo
