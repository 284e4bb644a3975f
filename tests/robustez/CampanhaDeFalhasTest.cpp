// Every system call of a real correction run, made to fail in turn with several errors: the file
// is never damaged, no temporary file stays, the error is the one its class and message promise,
// "Terminado!" is not sent, and the same run without the fault then succeeds.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "posix/ChamadasComFalha.h"
#include "Execucao.h"
#include "PastaTemporaria.h"
#include "SistemaObservado.h"
#include "posix/SistemaPosix.h"

namespace dravo {
namespace {

using teste::ChamadasComFalha;
using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;
using teste::Resultado;
using teste::Rodar;

using SistemaObservado = teste::SistemaObservado<SistemaPosix, ChamadasComFalha>;

const int kErros[] = {ENOSPC, EIO, EACCES, EINTR, EPERM, ENOLCK};

std::string NomeDoErro(int erro) {
  switch (erro) {
    case ENOSPC: return "ENOSPC";
    case EIO: return "EIO";
    case EACCES: return "EACCES";
    case EINTR: return "EINTR";
    case EPERM: return "EPERM";
    case ENOLCK: return "ENOLCK";
    default: return std::to_string(erro);
  }
}

struct Texto {
  std::string original;
  std::string corrigido;
  std::vector<std::string> progresso;  // the texts of a run, "Terminado!" not included
};

// Lines of every kind the cutter and the rule tell apart; correcting the result again changes
// nothing, so a run that is repeated after a late failure gives the same file.
Texto Pequeno() {
  Texto t;
  t.original =
      "|0000|017|0|01012024|31012024|LOJA S\xC3\x83O JO\xC3\x83O|\r\n"
      "|C460|2D|00|000123|01012024|10,00|0,00|0,00|00012345678901|CLIENTE A|\n"
      "|C470|1|0001|\r\n"
      "\r"
      "|C460|2D|000|123|01012024|5,00|0,00|0,00|12345678901||\r\n"
      "|C460|0001|";
  t.corrigido =
      "|0000|017|0|01012024|31012024|LOJA S\xC3\x83O JO\xC3\x83O|\r\n"
      "|C460|2D|00|123|01012024|10,00|0,00|0,00|12345678901|CLIENTE A|\r\n"
      "|C470|1|0001|\r\n"
      "\r\n"
      "|C460|2D|000|123|01012024|5,00|0,00|0,00|12345678901||\r\n"
      "|C460|1|\r\n";
  t.progresso = {"1/5", "5/5"};
  return t;
}

// Big enough that its text form takes several write requests: a long stretch of untouched lines,
// a line with a bare LF end that cannot become CR LF where it stands, then rewritten lines and
// lines with bare LF ends in turn.
Texto Grande() {
  constexpr int kPares = 16000;  // about 1.4 MB: more than one write buffer
  Texto t;
  std::string corpo;
  int i = 0;
  for (; corpo.size() < (std::size_t{200} << 10); ++i) corpo += "|C470|" + std::to_string(i) + "|1|UN|10,00|\r\n";
  t.original = corpo + "|C490|0|\n";
  t.corrigido = corpo + "|C490|0|\r\n";
  const int inicio = ++i;
  for (int k = 0; k < kPares; ++k, i += 2) {
    const std::string n = std::to_string(k);
    t.original += "|C460|2D|00|000" + n + "|01012024|00012345678901|\r\n|C490|" + n + "|\n";
    t.corrigido += "|C460|2D|00|" + n + "|01012024|12345678901|\r\n|C490|" + n + "|\r\n";
    t.progresso.push_back(std::to_string(i) + "/" + std::to_string(inicio + 2 * kPares - 1));
  }
  return t;
}

struct Alvo {
  std::string nome;
  Texto texto;
  bool porLink;  // the run is given a symbolic link to the file, in another folder
  std::vector<int> erros = {std::begin(kErros), std::end(kErros)};
};

class CampanhaDeFalhas : public testing::Test {
 protected:
  void Preparar(const Alvo& a) {
    alvo = a;
    if (::access((pasta / "dados").c_str(), F_OK) != 0) {
      ASSERT_EQ(::mkdir((pasta / "dados").c_str(), 0755), 0);
    }
    arquivo = pasta / "dados/efd.txt";
    caminho = arquivo;
    ::unlink((pasta / "elo").c_str());
    if (a.porLink) {
      ASSERT_EQ(::symlink("dados/efd.txt", (pasta / "elo").c_str()), 0);
      caminho = pasta / "elo";
    }
    Escrever(arquivo, a.texto.original);
    listagem = pasta.Conteudo();
  }

  // The folders hold exactly what they held before, the link is still a link.
  void ExigirNadaDeixado() {
    EXPECT_EQ(pasta.Conteudo("dados"), "efd.txt ");
    EXPECT_EQ(pasta.Conteudo(), listagem);
    if (alvo.porLink) {
      struct stat st {};
      ASSERT_EQ(::lstat(caminho.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
  }

  std::vector<std::string> Completos() const {
    std::vector<std::string> t = alvo.texto.progresso;
    t.emplace_back("Terminado!");
    return t;
  }

  PastaTemporaria pasta;
  ChamadasComFalha chamadas;
  SistemaObservado sistema{chamadas};
  Alvo alvo;
  std::string arquivo;  // the file itself
  std::string caminho;  // what the run is given
  std::string listagem;
};

// What a run must give when call number k of the fault-free run fails with `erro`.
struct Esperado {
  std::string classe;  // "" for success
  std::string mensagem;
  bool escrito;        // the file holds the corrected text (else: the original, byte for byte)
  bool comProgresso;   // the walk ran, so all its progress texts were sent
};

TEST_F(CampanhaDeFalhas, CadaChamadaDoSistemaFalhaEmSuaVez) {
  // The big file adds the calls between its writes; the errors that matter there are a full disk, a
  // failing device and an interruption that must be retried.
  const Alvo alvos[] = {{"small file", Pequeno(), false},
                        {"small file through a link", Pequeno(), true},
                        {"file of several writes", Grande(), false, {ENOSPC, EIO, EINTR}}};
  std::map<int, int> pontosPorErro;
  int pontos = 0;
  for (const Alvo& a : alvos) {
    SCOPED_TRACE(a.nome);
    Preparar(a);

    // The fault-free run: its calls are the failure points.
    chamadas.Limpar();
    const Resultado limpo = Rodar(caminho, sistema);
    ASSERT_TRUE(limpo.Ok()) << limpo.mensagem;
    ASSERT_EQ(limpo.textos, Completos());
    ASSERT_EQ(Ler(arquivo), a.texto.corrigido);
    const std::vector<std::string> nomes = chamadas.registro;
    const std::vector<std::string> caminhos = chamadas.caminhos;
    const std::size_t inicioDaGravacao = sistema.inicioDaGravacao;
    const std::size_t renomeacao = std::find(nomes.begin(), nomes.end(), "rename") - nomes.begin();
    ASSERT_LT(renomeacao, nomes.size());
    for (const char* n : {"open", "fstat", "flock", "read", "writev", "fsync", "fchown", "fchmod", "rename", "close"}) {
      EXPECT_NE(std::find(nomes.begin(), nomes.end(), n), nomes.end()) << n << " is never called";
    }
    if (a.porLink) {
      EXPECT_NE(std::find(nomes.begin(), nomes.end(), "readlink"), nomes.end());
    }
    if (a.texto.original.size() > (std::size_t{1} << 20)) {
      EXPECT_GE(std::count(nomes.begin(), nomes.end(), "writev"), 2) << "the big file must take several writes";
    }

    for (int erro : a.erros) {
      for (std::size_t k = 0; k < nomes.size(); ++k) {
        const std::string& nome = nomes[k];
        SCOPED_TRACE("call " + std::to_string(k + 1) + " of " + std::to_string(nomes.size()) + ": " + nome + " " +
                     caminhos[k] + " fails with " + NomeDoErro(erro));
        const bool lendo = k < inicioDaGravacao;
        const bool renomeado = k > renomeacao;
        const std::string causa = sistema.TextoDoErro(erro);

        Esperado e{"", "", true, true};
        if (lendo) {
          e = {"EFOpenError", teste::MensagemDeAbertura(caminho, causa), false, false};
          if (nome == "read") e = {"EReadError", "Stream read error", false, false};
          if ((nome == "read" && erro == EINTR) || (nome == "flock" && erro == ENOLCK) || nome == "close") {
            e = {"", "", true, true};  // retried, no locks on this system, or the read is already done
          }
        } else if (renomeado) {
          // The new text has taken the old one's place; only flushing the folder can still fail.
          if (nome == "open" || nome == "fsync") e = {"EWriteError", "Stream write error", true, true};
        } else {
          const bool temporario = nome == "open" && caminhos[k] != arquivo;
          e = {"EWriteError", "Stream write error", false, true};
          if (nome == "lstat" || nome == "readlink" || nome == "open" || nome == "fstat" || nome == "flock") {
            e = {"EFCreateError", teste::MensagemDeCriacao(caminho, causa), false, true};
          }
          if ((nome == "writev" && erro == EINTR) || (nome == "flock" && erro == ENOLCK) ||
              (nome == "fchown" && erro == EPERM) || (temporario && (erro == EACCES || erro == EPERM))) {
            e = {"", "", true, true};  // retried, no locks, not the owner, or written in place
          }
        }

        Escrever(arquivo, a.texto.original);
        chamadas.Limpar();
        chamadas.FalharNaChamada(static_cast<int>(k + 1), erro);
        const Resultado r = Rodar(caminho, sistema);
        ++pontos;
        ++pontosPorErro[erro];

        EXPECT_EQ(r.classe, e.classe);
        EXPECT_EQ(r.mensagem, e.mensagem);
        std::vector<std::string> textos = e.comProgresso ? a.texto.progresso : std::vector<std::string>{};
        if (e.classe.empty()) textos.emplace_back("Terminado!");
        EXPECT_EQ(r.textos, textos);
        EXPECT_TRUE(Ler(arquivo) == (e.escrito ? a.texto.corrigido : a.texto.original))
            << (e.escrito ? "the corrected text" : "the original") << " expected";
        ExigirNadaDeixado();

        chamadas.Limpar();
        const Resultado denovo = Rodar(caminho, sistema);
        EXPECT_TRUE(denovo.Ok()) << denovo.mensagem;
        EXPECT_TRUE(Ler(arquivo) == a.texto.corrigido);
        ExigirNadaDeixado();
        if (HasFailure()) return;  // the first broken point says enough
      }
    }
    std::cout << "[ campaign ] " << a.nome << ": " << nomes.size() << " calls x " << a.erros.size() << " errors\n";
  }
  std::cout << "[ campaign ] failure points tried: " << pontos << " (";
  const char* separador = "";
  for (auto [erro, n] : pontosPorErro) {
    std::cout << separador << NomeDoErro(erro) << " " << n;
    separador = ", ";
  }
  std::cout << ")\n";
}

// Reads and writes that move fewer bytes than asked, as the system may, still give the whole text.
TEST_F(CampanhaDeFalhas, LeiturasEEscritasCurtas) {
  for (std::size_t limite : {std::size_t{1}, std::size_t{7}, std::size_t{4093}}) {
    for (const Texto& t : {Pequeno(), Grande()}) {
      if (limite == 1 && t.original.size() > 4096) continue;  // a byte at a time is the small file's case
      SCOPED_TRACE(std::to_string(limite) + " bytes per call, " + std::to_string(t.original.size()) + " bytes");
      Preparar({"", t, false});
      chamadas.Limpar();
      chamadas.LimitarTransferencia(limite);
      const Resultado r = Rodar(caminho, sistema);
      EXPECT_TRUE(r.Ok()) << r.mensagem;
      EXPECT_TRUE(r.Terminou());
      EXPECT_TRUE(Ler(arquivo) == t.corrigido);
      ExigirNadaDeixado();
    }
  }
}

// A folder that takes no new file: the file is overwritten where it stands. Every failure before
// the first byte is written leaves the original; later ones are reported as write errors.
TEST_F(CampanhaDeFalhas, PastaSemArquivosNovosGravaNoLugar) {
  // Bare LF ends make this text form longer than the file, so its growth has to be reserved.
  Texto crescente;
  for (int i = 0; i < 50; ++i) crescente.original += "|C470|" + std::to_string(i) + "|\n";
  crescente.corrigido = crescente.original;
  for (std::size_t p = 0; (p = crescente.corrigido.find('\n', p)) != std::string::npos; p += 2) {
    crescente.corrigido.insert(p, "\r");
  }
  crescente.original += "|C460|0001|";
  crescente.corrigido += "|C460|1|\r\n";
  crescente.progresso = {"50/50"};

  int pontos = 0;
  int danificados = 0;
  for (const Texto& t : {Pequeno(), Grande(), crescente}) {
    SCOPED_TRACE(std::to_string(t.original.size()) + " bytes");
    Preparar({"", t, false});
    chamadas.Limpar();
    chamadas.RecusarArquivosNovos(EACCES);
    const Resultado limpo = Rodar(caminho, sistema);
    ASSERT_TRUE(limpo.Ok()) << limpo.mensagem;
    ASSERT_EQ(Ler(arquivo), t.corrigido);
    const std::vector<std::string> nomes = chamadas.registro;
    const std::size_t inicioDaGravacao = sistema.inicioDaGravacao;
    const std::size_t primeiraEscrita = std::find(nomes.begin(), nomes.end(), "writev") - nomes.begin();
    ASSERT_LT(primeiraEscrita, nomes.size());
    if (t.corrigido.size() > t.original.size()) {
      EXPECT_NE(std::find(nomes.begin(), nomes.end(), "fallocate"), nomes.end()) << "the growth is reserved first";
    }

    for (int erro : kErros) {
      for (std::size_t k = inicioDaGravacao; k < nomes.size(); ++k) {
        const std::string& nome = nomes[k];
        SCOPED_TRACE("call " + std::to_string(k + 1) + ": " + nome + " fails with " + NomeDoErro(erro));
        Escrever(arquivo, t.original);
        chamadas.Limpar();
        chamadas.RecusarArquivosNovos(EACCES);
        chamadas.FalharNaChamada(static_cast<int>(k + 1), erro);
        const Resultado r = Rodar(caminho, sistema);
        ++pontos;

        const bool temporario = nome == "open" && chamadas.caminhos[k] != arquivo;
        const bool semEfeito = (erro == EINTR && nome == "writev") || (erro == ENOLCK && nome == "flock") ||
                               nome == "close" || (temporario && (erro == EACCES || erro == EPERM));
        const std::string conteudo = Ler(arquivo);
        if (semEfeito) {
          EXPECT_TRUE(r.Ok()) << r.mensagem;
          EXPECT_TRUE(conteudo == t.corrigido);
        } else if (k <= primeiraEscrita) {
          EXPECT_FALSE(r.Ok());
          EXPECT_TRUE(r.classe == "EFCreateError" || r.classe == "EWriteError") << r.classe;
          EXPECT_TRUE(conteudo == t.original) << "changed before the first byte was written";
        } else {
          EXPECT_EQ(r.classe, "EWriteError");
          if (conteudo != t.original && conteudo != t.corrigido) ++danificados;
        }
        EXPECT_EQ(r.Terminou(), semEfeito);
        EXPECT_EQ(pasta.Conteudo("dados"), "efd.txt ");
        if (HasFailure()) return;
      }
    }
  }
  std::cout << "[ campaign ] in place: " << pontos << " failure points, " << danificados
            << " of them after the first byte was overwritten left a partly rewritten file\n";
}

}  // namespace
}  // namespace dravo
