// Hostile and unusual inputs, one row each: every one ends in a clear error or a correct result,
// and nothing is lost. Each row says what "nothing lost" means for it, and the run prints it.
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Execucao.h"
#include "PastaTemporaria.h"
#ifndef _WIN32
#include "OutroProcesso.h"
#endif

namespace dravo {
namespace {

using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;
using teste::Resultado;

// Expected messages are built from the same error text that SistemaPadrao gives the run, so they
// match on every system.
std::string Causa(int erro) { return SistemaPadrao().TextoDoErro(erro); }

// What each system says when a folder is opened as a file.
#ifdef _WIN32
constexpr int kErroDePasta = 5;  // ERROR_ACCESS_DENIED
#else
// Used both when a folder is given as the file and when a folder takes the file's place during the
// run.
constexpr int kErroDePasta = EISDIR;
#endif

// Goes through teste::Caminho before asking std::filesystem, as the other filesystem calls in this
// file do.
bool EPasta(const std::string& caminho) { return std::filesystem::is_directory(teste::Caminho(caminho)); }

// The one message for any file holding byte 0. The three NUL rows expect it whether the NUL comes
// first, inside a line or last.
std::string NaoTexto(const std::string& caminho) {
  return "O arquivo \"" + caminho + "\" não é um arquivo de texto (contém o byte 0) e não foi alterado.";
}

// What a row expects of its run, and how it checks afterwards that nothing was lost.
struct Preparado {
  // May differ from the file that is checked: the link row gives the link and checks the file it
  // leads to.
  std::string caminho;  // given to the run
  std::string classe;   // "" for success
  std::string mensagem;
  // Every progress text the run sends, in order. A successful run ends with "Terminado!"; failed
  // rows list only what came before the failure.
  std::vector<std::string> textos;
  std::string nadaPerdido;          // said in the test's output
  // Called after class, message and texts are compared. A row that leaves it empty checks nothing
  // more.
  std::function<void()> conferir;   // checks it
  // Passed to teste::Rodar through a wrapper that calls it only when set. The two rows that change
  // the file between reading and writing use it.
  std::function<void()> naBomba;    // runs inside the message pump, if set
  // On POSIX the run goes through teste::ComoOutroUsuario. On Windows a row with this set fails
  // its assertion.
  bool comoOutroUsuario = false;    // the permission bits must bind the run
};

struct Caso {
  // Printed in the trace and in the summary line.
  const char* nome;
  // Gets a fresh folder, makes the input inside it and returns what its run must give. Its lambdas
  // capture that folder by reference, so they are only called while it lives.
  std::function<Preparado(PastaTemporaria&)> preparar;
};

#ifndef _WIN32
// lstat, not stat, so a link is reported as a link and not as its target. Any lstat failure reads
// as "missing". Any kind not tested here, block devices included, reads as "file".
std::string Tipo(const std::string& caminho) {
  struct stat st {};
  if (::lstat(caminho.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISCHR(st.st_mode)) return "device";
  return "file";
}

#endif

// A file that is too big to hold twice in a test is made and checked piece by piece: `pedaco`
// repeated `vezes` times, between `antes` and `depois`.
struct Repetido {
  // The file is antes, then pedaco repeated vezes times, then depois. pedaco must hold at least
  // one byte, since the block loop and the divisions below need it.
  std::string antes, pedaco, depois;
  std::size_t vezes;

  // About 1 MiB of whole pieces.
  std::string Bloco() const {
    std::string bloco;
    while (bloco.size() + pedaco.size() <= (std::size_t{1} << 20)) bloco += pedaco;
    return bloco;
  }
  void Gravar(const std::string& caminho) const {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    const std::string bloco = Bloco();
    // Writes whole blocks while at least porBloco pieces remain, then a prefix of the block for
    // the rest. For ten million "\n": 9 blocks of 1048576, then 562816 bytes.
    const std::size_t porBloco = bloco.size() / pedaco.size();
    f << antes;
    std::size_t resta = vezes;
    for (; resta >= porBloco; resta -= porBloco) f.write(bloco.data(), static_cast<std::streamsize>(bloco.size()));
    f.write(bloco.data(), static_cast<std::streamsize>(resta * pedaco.size()));
    f << depois;
  }
  // Reads the file back in the same chunks that Gravar wrote. ler shrinks its result to what was
  // actually read, so a file that ends early fails the next comparison.
  bool Confere(const std::string& caminho) const {
    std::ifstream f(caminho, std::ios::binary);
    auto ler = [&f](std::size_t n) {
      std::string s(n, '\0');
      f.read(s.data(), static_cast<std::streamsize>(n));
      s.resize(static_cast<std::size_t>(f.gcount()));
      return s;
    };
    if (ler(antes.size()) != antes) return false;
    const std::string bloco = Bloco();
    const std::size_t porBloco = bloco.size() / pedaco.size();
    std::size_t resta = vezes;
    for (; resta >= porBloco; resta -= porBloco) {
      if (ler(bloco.size()) != bloco) return false;
    }
    // The remainder is compared with a prefix of the block. A block is just pieces repeated, so
    // that prefix is the remaining pieces.
    if (ler(resta * pedaco.size()) != bloco.substr(0, resta * pedaco.size())) return false;
    // Asks for one byte more than depois holds. Any byte after the expected end makes the string
    // longer than depois, and the match fails.
    return ler(depois.size() + 1) == depois;  // and nothing after it
  }
};

// The size of the single long line; CI keeps the default of 1 GiB.
std::size_t TamanhoDaLinhaLonga() {
  // The size is read in MiB: DRAVO_LINHA_LONGA_MIB=16 gives 16 << 20 = 16777216 bytes. Text that
  // strtoull cannot read gives 0.
  const char* mib = std::getenv("DRAVO_LINHA_LONGA_MIB");
  return static_cast<std::size_t>(mib != nullptr ? std::strtoull(mib, nullptr, 10) : 1024) << 20;
}

// A row whose run must succeed and leave `corrigido` in the file at `arquivo`.
Preparado Corrige(const std::string& caminho, const std::string& arquivo, std::string corrigido,
                  std::vector<std::string> progresso, std::string nadaPerdido) {
  // Every successful run must end with "Terminado!", so it is added here rather than in each row.
  progresso.emplace_back("Terminado!");
  // The check copies arquivo and corrigido, so it stays valid after this function returns.
  return {caminho, "", "", std::move(progresso), std::move(nadaPerdido),
          [arquivo, corrigido] { EXPECT_TRUE(Ler(arquivo) == corrigido) << "the file does not hold the corrected text"; },
          {}, false};
}

// A row whose file must come out of a failed run byte for byte as it went in.
std::function<void()> Intacto(const std::string& arquivo, const std::string& bytes) {
  // Copies the path and the bytes, so the check can run after the row's own strings are gone.
  return [arquivo, bytes] { EXPECT_TRUE(Ler(arquivo) == bytes) << "the file changed"; };
}

#ifndef _WIN32
// Gives the folder, and what is in it, to the user of the permission tests.
void ParaOOutroUsuario(const std::string& caminho) {
  // Only root can give files away. Otherwise they stay with the current user.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(caminho.c_str(), teste::kNinguem, teste::kNinguem), 0) << caminho;
  }
}
#endif

// The rule removes each "|000": "|000123" becomes "|123" and "|00012345678901" becomes
// "|12345678901". "|00|" stays as it is.
const std::string kC460 = "|C460|2D|00|000123|01012024|10,00|00012345678901|";
const std::string kC460Corrigida = "|C460|2D|00|123|01012024|10,00|12345678901|";

const Caso kCasos[] = {
    {"empty file",
     [](PastaTemporaria& p) {
       Escrever(p / "efd.txt", "");
       return Corrige(p / "efd.txt", p / "efd.txt", "", {}, "the file is still there, empty");
     }},
    {"one line of 1 GiB without a line end",
     [](PastaTemporaria& p) {
       const std::size_t tamanho = TamanhoDaLinhaLonga();
       // 32-byte pieces, so the default 1 GiB gives 33554432 of them. Only the tail "|0001|"
       // changes, to "|1|\r\n".
       const Repetido original{"|C460|", "abcdefghijklmnopqrstuvwxyz012345", "|0001|", tamanho / 32};
       const Repetido corrigido{"|C460|", original.pedaco, "|1|\r\n", original.vezes};
       original.Gravar(p / "longa.txt");
       Preparado r{p / "longa.txt", "", "", {"0/0", "Terminado!"},
                   "every byte of the line is kept, its one \"|000\" removed, CR LF added", {}, {}, false};
       r.conferir = [corrigido, arquivo = p / "longa.txt"] { EXPECT_TRUE(corrigido.Confere(arquivo)); };
       return r;
     }},
    {"ten million bare line ends",
     [](PastaTemporaria& p) {
       // 10 MB of empty lines. The expected texts hold only "Terminado!".
       Repetido{"", "\n", "", 10'000'000}.Gravar(p / "fins.txt");
       Preparado r{p / "fins.txt", "", "", {"Terminado!"}, "ten million empty lines, each now ending in CR LF",
                   {}, {}, false};
       // The corrected file must be exactly ten million "\r\n", 20,000,000 bytes, and nothing
       // after them.
       r.conferir = [arquivo = p / "fins.txt"] { EXPECT_TRUE((Repetido{"", "\r\n", "", 10'000'000}.Confere(arquivo))); };
       return r;
     }},
    {"bytes 0x80 to 0xFF and a UTF-8 byte-order mark",
     [](PastaTemporaria& p) {
       std::string altos;
       // All 128 high bytes, none of them '|'. In the C460 line only "|0001|" becomes "|1|"; the
       // trailing 0xE7 stays.
       for (int b = 0x80; b <= 0xFF; ++b) altos += static_cast<char>(b);
       Escrever(p / "efd.txt", "\xEF\xBB\xBF" + altos + "\r\n|C460|" + altos + "|0001|\xE7\r\n");
       return Corrige(p / "efd.txt", p / "efd.txt", "\xEF\xBB\xBF" + altos + "\r\n|C460|" + altos + "|1|\xE7\r\n",
                      {"1/1"}, "the byte-order mark stays first and every high byte stays as it was");
     }},
    {"NUL as the first byte",
     [](PastaTemporaria& p) {
       const std::string bytes = std::string(1, '\0') + kC460 + "\r\n";
       Escrever(p / "efd.txt", bytes);
       return Preparado{p / "efd.txt", "EArquivoNaoTexto",
                        NaoTexto(p / "efd.txt"),
                        {}, "refused before any line was looked at; the file keeps every byte", Intacto(p / "efd.txt", bytes),
                        {}, false};
     }},
    {"NUL inside a C460 line",
     [](PastaTemporaria& p) {
       const std::string bytes = kC460 + "\r\n|C460|00" + std::string(1, '\0') + "01|\r\n";
       Escrever(p / "efd.txt", bytes);
       return Preparado{p / "efd.txt", "EArquivoNaoTexto",
                        NaoTexto(p / "efd.txt"),
                        {}, "refused, although its first line qualifies; the file keeps every byte",
                        Intacto(p / "efd.txt", bytes), {}, false};
     }},
    {"NUL as the last byte, after a signed file's records",
     [](PastaTemporaria& p) {
       // The NUL comes after the |9999| record and two more bytes. The expected result is still a
       // refusal with the file untouched.
       const std::string bytes = kC460 + "\r\n|9999|2|\r\n\x30\x82" + std::string(1, '\0');
       Escrever(p / "efd.txt", bytes);
       return Preparado{p / "efd.txt", "EArquivoNaoTexto",
                        NaoTexto(p / "efd.txt"),
                        {}, "refused; the signature tail stays", Intacto(p / "efd.txt", bytes), {}, false};
     }},
    {"a folder",
     [](PastaTemporaria& p) {
       EXPECT_TRUE(std::filesystem::create_directory(teste::Caminho(p / "pasta")));
       // The expected cause is the system's folder error, not a read error.
       return Preparado{p / "pasta", "EFOpenError", teste::MensagemDeAbertura(p / "pasta", Causa(kErroDePasta)), {},
                        "the folder stays, empty",
                        [&p] { EXPECT_TRUE(EPasta(p / "pasta")); EXPECT_EQ(p.Conteudo("pasta"), ""); }, {}, false};
     }},
#ifndef _WIN32
    {"a FIFO with no writer",
     [](PastaTemporaria& p) {
       EXPECT_EQ(::mkfifo((p / "fifo").c_str(), 0644), 0);
       // The run must not block waiting for a writer. The expected cause is ESPIPE.
       return Preparado{p / "fifo", "EFOpenError", teste::MensagemDeAbertura(p / "fifo", Causa(ESPIPE)), {},
                        "no wait for a writer; the FIFO stays", [&p] { EXPECT_EQ(Tipo(p / "fifo"), "fifo"); }, {}, false};
     }},
    {"/dev/zero",
     [](PastaTemporaria&) {
       // The expected cause is ENODEV. The run gives up before reading anything.
       return Preparado{"/dev/zero", "EFOpenError", teste::MensagemDeAbertura("/dev/zero", Causa(ENODEV)), {},
                        "not read at all, so no endless read; the device stays",
                        [] { EXPECT_EQ(Tipo("/dev/zero"), "device"); }, {}, false};
     }},
    {"a socket",
     [](PastaTemporaria& p) {
       const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un a{};
       a.sun_family = AF_UNIX;
       // The buffer is zeroed at construction and strncpy copies one byte short of it, so the path
       // always ends in a NUL.
       std::strncpy(a.sun_path, (p / "socket").c_str(), sizeof a.sun_path - 1);
       // Binding a Unix socket to a path makes a socket file there. The file stays after close,
       // and it is the run's input.
       EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
       ::close(s);
       return Preparado{p / "socket", "EFOpenError", teste::MensagemDeAbertura(p / "socket", Causa(ENXIO)), {},
                        "the socket stays", [&p] { EXPECT_EQ(Tipo(p / "socket"), "socket"); }, {}, false};
     }},
    {"a symbolic link",
     [](PastaTemporaria& p) {
       Escrever(p / "efd.txt", kC460 + "\n");
       // A relative target is resolved from the link's own folder, so "elo" leads to efd.txt
       // beside it.
       EXPECT_EQ(::symlink("efd.txt", (p / "elo").c_str()), 0);
       Preparado r = Corrige(p / "elo", p / "efd.txt", kC460Corrigida + "\r\n", {"0/0"},
                             "the link stays a link and the file it leads to holds the corrected text");
       // Keeps the earlier file check as antes and adds that the link stays a link and that no
       // other file appears.
       r.conferir = [&p, antes = r.conferir] {
         antes();
         EXPECT_EQ(Tipo(p / "elo"), "link");
         EXPECT_EQ(p.Conteudo(), "efd.txt elo ");
       };
       return r;
     }},
    {"a dangling link",
     [](PastaTemporaria& p) {
       EXPECT_EQ(::symlink("falta.txt", (p / "elo").c_str()), 0);
       // The folder must still hold only "elo" afterwards, so the run must not create the missing
       // target.
       return Preparado{p / "elo", "EFOpenError", teste::MensagemDeAbertura(p / "elo", Causa(ENOENT)), {},
                        "the link stays and its missing target is not created",
                        [&p] { EXPECT_EQ(Tipo(p / "elo"), "link"); EXPECT_EQ(p.Conteudo(), "elo "); }, {}, false};
     }},
    {"a loop of links",
     [](PastaTemporaria& p) {
       // a leads to b and b back to a, so resolving either one ends in ELOOP.
       EXPECT_EQ(::symlink("b", (p / "a").c_str()), 0);
       EXPECT_EQ(::symlink("a", (p / "b").c_str()), 0);
       return Preparado{p / "a", "EFOpenError", teste::MensagemDeAbertura(p / "a", Causa(ELOOP)), {},
                        "both links stay", [&p] { EXPECT_EQ(p.Conteudo(), "a b "); }, {}, false};
     }},
    {"a read-only file",
     [](PastaTemporaria& p) {
       EXPECT_EQ(::mkdir((p / "dados").c_str(), 0755), 0);
       const std::string bytes = kC460 + "\n";
       Escrever(p / "dados/efd.txt", bytes);
       // With mode 0444 the other user can read the file but not write it. Reading and the walk go
       // through ("0/0"); writing fails with EACCES.
       EXPECT_EQ(::chmod((p / "dados/efd.txt").c_str(), 0444), 0);
       ParaOOutroUsuario(p / "dados");
       ParaOOutroUsuario(p / "dados/efd.txt");
       Preparado r{p / "dados/efd.txt", "EFCreateError", teste::MensagemDeCriacao(p / "dados/efd.txt", Causa(EACCES)),
                   {"0/0"}, "the file keeps every byte and its mode, and no temporary file is made", {}, {}, true};
       r.conferir = [&p, intacto = Intacto(p / "dados/efd.txt", bytes)] {
         intacto();
         EXPECT_EQ(p.Conteudo("dados"), "efd.txt ");
       };
       return r;
     }},
    {"a writable file in a read-only folder",
     [](PastaTemporaria& p) {
       EXPECT_EQ(::mkdir((p / "dados").c_str(), 0755), 0);
       Escrever(p / "dados/efd.txt", kC460 + "\r\n|C470|1|\n");
       ParaOOutroUsuario(p / "dados/efd.txt");
       ParaOOutroUsuario(p / "dados");
       // The folder is given away before its mode drops to 0555; after that it takes no new file.
       // The expected success writes the file where it stands, with progress "0/1".
       EXPECT_EQ(::chmod((p / "dados").c_str(), 0555), 0);
       Preparado r = Corrige(p / "dados/efd.txt", p / "dados/efd.txt", kC460Corrigida + "\r\n|C470|1|\r\n", {"0/1"},
                             "written where it stands (the folder takes no new file), the size reserved first");
       r.comoOutroUsuario = true;
       r.conferir = [&p, antes = r.conferir] {
         antes();
         EXPECT_EQ(p.Conteudo("dados"), "efd.txt ");
       };
       return r;
     }},
    {"a path with blanks, quotes, a newline and bytes that are not UTF-8",
     [](PastaTemporaria& p) {
       // A double quote, single quotes, a newline and bytes that are not UTF-8 all go into the
       // name. The expected success shows the name is passed through unchanged.
       const std::string nome = p / "EFD \"jan\" 'fev'\n\xE7\xE3\xFF.txt";
       Escrever(nome, kC460 + "\n");
       return Corrige(nome, nome, kC460Corrigida + "\r\n", {"0/0"}, "the file under its odd name is corrected in place");
     }},
    {"a missing file with such a path",
     [](PastaTemporaria& p) {
       const std::string nome = p / "EFD \"jan\"\n\xE7\xFF.txt";
       return Preparado{nome, "EFOpenError", teste::MensagemDeAbertura(nome, Causa(ENOENT)), {},
                        "the message names the path byte for byte; nothing is created",
                        [&p] { EXPECT_EQ(p.Conteudo(), ""); }, {}, false};
     }},
#endif
    {"the file removed between reading and writing",
     [](PastaTemporaria& p) {
       Escrever(p / "efd.txt", kC460 + "\n");
       Preparado r = Corrige(p / "efd.txt", p / "efd.txt", kC460Corrigida + "\r\n", {"0/0"},
                             "the corrected text is written back as a new file under the same name");
       // Removes the file while the run is in its message pump. The run is still expected to
       // succeed and write a new file under the same name.
       r.naBomba = [&p] { std::filesystem::remove(teste::Caminho(p / "efd.txt")); };
       return r;
     }},
    {"the file replaced by a folder between reading and writing",
     [](PastaTemporaria& p) {
       Escrever(p / "efd.txt", kC460 + "\n");
       // Reading has already succeeded ("0/0"), so the failure is a creation error with the
       // folder's error as its cause.
       Preparado r{p / "efd.txt", "EFCreateError", teste::MensagemDeCriacao(p / "efd.txt", Causa(kErroDePasta)), {"0/0"},
                   "the folder that took its place stays, empty, and no temporary file is left", {}, {}, false};
       r.naBomba = [&p] {
         std::filesystem::remove(teste::Caminho(p / "efd.txt"));
         std::filesystem::create_directory(teste::Caminho(p / "efd.txt"));
       };
       r.conferir = [&p] {
         EXPECT_TRUE(EPasta(p / "efd.txt"));
         EXPECT_EQ(p.Conteudo(), "efd.txt ");
         EXPECT_EQ(p.Conteudo("efd.txt"), "");
       };
       return r;
     }},
};

class EntradasHostis : public testing::Test {
 protected:
  PastaTemporaria pasta;
};

TEST_F(EntradasHostis, ErroClaroOuResultadoCertoSemPerderNada) {
#ifndef _WIN32
  // Without this the other user could not reach the per-row folders inside.
  ASSERT_EQ(::chmod(pasta.Caminho().c_str(), 0755), 0);  // the other user has to reach the files
#endif
  int casos = 0;
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    // Each row gets its own folder, so no row sees another row's files. It outlives the conferir
    // call below.
    PastaTemporaria p;
#ifndef _WIN32
    ASSERT_EQ(::chmod(p.Caminho().c_str(), 0755), 0);
#endif
    const Preparado e = c.preparar(p);
    // An ASSERT inside preparar, such as the chown in ParaOOutroUsuario, returns only from its own
    // function. This stops the row when one fails.
    ASSERT_FALSE(HasFatalFailure());
    // Calling an empty std::function throws, so the callback checks naBomba before calling it.
    auto rodar = [&e] { return teste::Rodar(e.caminho, SistemaPadrao(), [&e] { if (e.naBomba) e.naBomba(); }); };
#ifdef _WIN32
    ASSERT_FALSE(e.comoOutroUsuario);
    const Resultado r = rodar();
#else
    const Resultado r = e.comoOutroUsuario ? teste::ComoOutroUsuario(rodar) : rodar();
#endif
    EXPECT_EQ(r.classe, e.classe);
    EXPECT_EQ(r.mensagem, e.mensagem);
    EXPECT_EQ(r.textos, e.textos);
    if (e.conferir) e.conferir();
    ++casos;
    // Prints the row's promise of what is kept, next to what the run gave.
    std::cout << "[ hostile ] " << c.nome << ": " << (r.Ok() ? "corrected" : r.classe) << "; nothing lost: "
              << e.nadaPerdido << "\n";
  }
  std::cout << "[ hostile ] inputs tried: " << casos << "\n";
}

#ifndef _WIN32
// A lock that another program holds, taken in a child process. (On Windows the share modes do this;
// the Win32 suite holds the file from another program.)
TEST_F(EntradasHostis, ArquivoTravadoPorOutroProcesso) {
  struct Trava {
    const char* nome;
    // flock flags. LOCK_NB is added below so that taking the lock in the child never waits.
    int operacao;
    std::string classe;
    std::vector<std::string> textos;
  };
  const std::string arquivo = pasta / "efd.txt";
  const std::string bytes = kC460 + "\n";
  // A shared lock held elsewhere lets reading go through but stops the write. An exclusive one
  // stops the open, so no progress is sent.
  const Trava casos[] = {
      // Others reading do not stop the reading, but they do stop the writing.
      {"held for reading", LOCK_SH, "EFCreateError", {"0/0"}},
      {"held for writing", LOCK_EX, "EFOpenError", {}},
  };
  for (const Trava& c : casos) {
    SCOPED_TRACE(c.nome);
    Escrever(arquivo, bytes);
    {
      // Destroyed at the closing brace, before the rerun below.
      teste::TravaDeOutroProcesso trava(arquivo, c.operacao | LOCK_NB);
      ASSERT_TRUE(trava.Travado());
      const Resultado r = teste::Rodar(arquivo, SistemaPadrao());
      EXPECT_EQ(r.classe, c.classe);
      // Both failures give the would-block error as their cause. Only the message form differs,
      // chosen by the class.
      const std::string causa = Causa(EWOULDBLOCK);
      EXPECT_EQ(r.mensagem, c.classe == "EFOpenError" ? teste::MensagemDeAbertura(arquivo, causa)
                                                      : teste::MensagemDeCriacao(arquivo, causa));
      EXPECT_EQ(r.textos, c.textos);
      EXPECT_TRUE(Ler(arquivo) == bytes);
      EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
    }
    // Once the other program lets go, the same run goes through.
    const Resultado r = teste::Rodar(arquivo, SistemaPadrao());
    EXPECT_TRUE(r.Ok()) << r.mensagem;
    // The bare LF end becomes CR LF and each "|000" is removed, as with kC460Corrigida.
    EXPECT_EQ(Ler(arquivo), kC460Corrigida + "\r\n");
    std::cout << "[ hostile ] file " << c.nome << " by another process: " << c.classe
              << "; nothing lost: the file keeps every byte, and the run succeeds once the lock is gone\n";
  }
}

#endif

}  // namespace
}  // namespace dravo
