// Every Win32 call of a real correction run, made to fail in turn with several errors: the file is
// never damaged, no temporary file stays, the error is the one its class and message promise,
// "Terminado!" is not sent, and the same run without the fault then succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "ApoioWin32.h"
#include "Execucao.h"
#include "PastaTemporaria.h"
#include "SistemaObservado.h"
#include "win32/ChamadasWin32ComFalha.h"
#include "win32/SistemaWin32.h"

namespace dravo {
namespace {

using teste::ChamadasWin32ComFalha;
using teste::LerLongo;
using teste::PastaTemporaria;
using teste::Resultado;
using teste::Rodar;

using SistemaObservado = teste::SistemaObservado<SistemaWin32, ChamadasWin32ComFalha>;

const DWORD kErros[] = {ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_SHARING_VIOLATION, ERROR_NOT_SUPPORTED};

const std::string kOriginal =
    "|0000|017|0|01012024|31012024|LOJA S\xC3\x83O JO\xC3\x83O|\r\n"
    "|C460|2D|00|000123|01012024|10,00|0,00|0,00|00012345678901|CLIENTE A|\n"
    "|C470|1|0001|\r\n"
    "\r"
    "|C460|0001|";
const std::string kCorrigido =
    "|0000|017|0|01012024|31012024|LOJA S\xC3\x83O JO\xC3\x83O|\r\n"
    "|C460|2D|00|123|01012024|10,00|0,00|0,00|12345678901|CLIENTE A|\r\n"
    "|C470|1|0001|\r\n"
    "\r\n"
    "|C460|1|\r\n";
const std::vector<std::string> kProgresso = {"1/4", "4/4"};

// What a run must give when call number k of the fault-free run fails.
struct Esperado {
  std::string classe;  // "" for success
  std::string mensagem;
  bool escrito;        // the file holds the corrected text (else: the original, byte for byte)
  bool comProgresso;   // the walk ran, so all its progress texts were sent
};

class CampanhaDeFalhasWin32 : public testing::Test {
 protected:
  PastaTemporaria pasta;
  ChamadasWin32ComFalha chamadas;
  SistemaObservado sistema{chamadas};
};

TEST_F(CampanhaDeFalhasWin32, CadaChamadaFalhaEmSuaVez) {
  ASSERT_TRUE(teste::CriarPasta(pasta / "dados"));
  const std::string arquivo = pasta / "dados\\efd.txt";
  ASSERT_TRUE(teste::EscreverLongo(arquivo, kOriginal));
  std::vector<std::string> caminhos = {arquivo};
  const std::string elo = pasta / "elo.txt";
  const teste::ApagarAoSair apagar{elo};
  if (teste::CriarLink(elo, "dados\\efd.txt")) {
    caminhos.push_back(elo);
  } else {
    std::cout << "[ campaign ] no symbolic links here; the run through a link is left out\n";
  }
  const std::string listagem = pasta.Conteudo();

  int pontos = 0;
  for (const std::string& caminho : caminhos) {
    SCOPED_TRACE(caminho);
    ASSERT_TRUE(teste::EscreverLongo(arquivo, kOriginal));
    chamadas.Limpar();
    const Resultado limpo = Rodar(caminho, sistema);
    ASSERT_TRUE(limpo.Ok()) << limpo.mensagem;
    ASSERT_EQ(LerLongo(arquivo), kCorrigido);
    const std::vector<std::string> nomes = chamadas.registro;
    const std::size_t inicioDaGravacao = sistema.inicioDaGravacao;
    const std::size_t atributos = std::find(nomes.begin(), nomes.end(), "SetFileAttributesW") - nomes.begin();
    ASSERT_LT(atributos, nomes.size());
    for (const char* n : {"CreateFileW", "GetFileType", "GetFileSizeEx", "ReadFile", "WriteFile", "FlushFileBuffers",
                          "CloseHandle", "GetFinalPathNameByHandleW", "ReplaceFileW"}) {
      EXPECT_NE(std::find(nomes.begin(), nomes.end(), n), nomes.end()) << n << " is never called";
    }

    for (DWORD erro : kErros) {
      const std::string causa = sistema.TextoDoErro(static_cast<int>(erro));
      for (std::size_t k = 0; k < nomes.size(); ++k) {
        const std::string& nome = nomes[k];
        SCOPED_TRACE("call " + std::to_string(k + 1) + ": " + nome + " fails with " + std::to_string(erro));
        Esperado e{"", "", true, true};
        if (k < inicioDaGravacao) {
          e = {"EFOpenError", teste::MensagemDeAbertura(sistema.CaminhoCompleto(caminho), causa), false, false};
          if (nome == "ReadFile") e = {"EReadError", "Stream read error", false, false};
          // The full path only shapes the name the calls are given; the read is done before the close.
          if (nome == "GetFullPathNameW" || nome == "CloseHandle") e = {"", "", true, true};
        } else if (nome == "CloseHandle" && k > atributos) {
          e = {"", "", true, true};  // letting go of the original: nothing depends on it
        } else if (nome == "ReplaceFileW" && erro == ERROR_NOT_SUPPORTED) {
          e = {"", "", true, true};  // MoveFileExW takes its place
        } else if (nome == "GetFullPathNameW") {
          e = {"", "", true, true};
        } else if (nome == "CreateFileW" || nome == "GetFileType" || nome == "GetFileInformationByHandle" ||
                   nome == "GetFileAttributesW" || nome == "GetFinalPathNameByHandleW") {
          e = {"EFCreateError", teste::MensagemDeCriacao(sistema.CaminhoCompleto(caminho), causa), false, true};
        } else {
          e = {"EWriteError", "Stream write error", false, true};
        }

        ASSERT_TRUE(teste::EscreverLongo(arquivo, kOriginal));
        chamadas.Limpar();
        chamadas.FalharNaChamada(static_cast<int>(k + 1), erro);
        const Resultado r = Rodar(caminho, sistema);
        ++pontos;

        EXPECT_EQ(r.classe, e.classe);
        EXPECT_EQ(r.mensagem, e.mensagem);
        std::vector<std::string> textos = e.comProgresso ? kProgresso : std::vector<std::string>{};
        if (e.classe.empty()) textos.emplace_back("Terminado!");
        EXPECT_EQ(r.textos, textos);
        EXPECT_TRUE(LerLongo(arquivo) == (e.escrito ? kCorrigido : kOriginal))
            << (e.escrito ? "the corrected text" : "the original") << " expected";
        EXPECT_EQ(pasta.Conteudo("dados"), "efd.txt ");
        EXPECT_EQ(pasta.Conteudo(), listagem);
        if (caminho == elo) {
          EXPECT_TRUE(teste::ELink(elo)) << "the link must stay a link";
        }

        chamadas.Limpar();
        const Resultado denovo = Rodar(caminho, sistema);
        EXPECT_TRUE(denovo.Ok()) << denovo.mensagem;
        EXPECT_TRUE(LerLongo(arquivo) == kCorrigido);
        if (HasFailure()) return;  // the first broken point says enough
      }
    }
    std::cout << "[ campaign ] " << caminho << ": " << nomes.size() << " calls x " << std::size(kErros) << " errors\n";
  }
  std::cout << "[ campaign ] failure points tried: " << pontos << "\n";
}

}  // namespace
}  // namespace dravo
