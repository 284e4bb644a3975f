// The POSIX seam: modes, links, advisory locks, what is not a regular file, the system's texts and
// single failing calls.
#include "ArquivoDeLinhas.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "posix/ChamadasComFalha.h"
#include "Excecoes.h"
#include "PastaTemporaria.h"
#include "posix/SistemaPosix.h"

namespace dravo {
namespace {

using teste::ChamadasComFalha;
using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;

// Builds the expected reason for an errno through the default seam, so each expected message is
// made the same way as the one the code under test reports.
std::string Motivo(int erro) { return SistemaPadrao().TextoDoErro(erro); }

// Each test gets its own temporary folder. The tests read `pasta.Conteudo()` as the folder's entry
// names, each followed by a space, so a leftover temporary file would show up there.
class SistemaPosixTest : public testing::Test {
 protected:
  PastaTemporaria pasta;
};

TEST_F(SistemaPosixTest, ArquivoNovoSegueAMascara) {
  const std::string arquivo = pasta / "novo.txt";
  GravarLinhas(ListaDeLinhas::DeTexto("x\ny"), arquivo);
  EXPECT_EQ(Ler(arquivo), "x\r\ny\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  // The umask can only be read by setting it, so it is set to 0 and put back on the next line.
  // With a mask of 022, the expected mode is 0666 & ~022 = 0644.
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mascara);
}

// Rewriting keeps the existing 0640. Masking with 07777 rather than 0777 also checks that no
// setuid, setgid or sticky bit appears.
TEST_F(SistemaPosixTest, GravarMantemPermissoes) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\n");
  ASSERT_EQ(::chmod(arquivo.c_str(), 0640), 0);
  GravarLinhas(LerLinhas(arquivo), arquivo);
  struct stat st {};
  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Ler(arquivo), "a\r\n");
}

TEST_F(SistemaPosixTest, LinkSimbolicoFicaESeuAlvoEGravado) {
  ASSERT_EQ(::mkdir((pasta / "dados").c_str(), 0700), 0);
  const std::string alvo = pasta / "dados/efd.txt";
  Escrever(alvo, "a\nb");
  // The first link's target is relative, so it resolves against the folder holding the link, not
  // the working directory. Writing through `elo2` must follow two links, reach `dados/efd.txt`,
  // and leave both links in place.
  ASSERT_EQ(::symlink("dados/efd.txt", (pasta / "elo1").c_str()), 0);
  ASSERT_EQ(::symlink((pasta / "elo1").c_str(), (pasta / "elo2").c_str()), 0);  // a link to a link
  GravarLinhas(LerLinhas(pasta / "elo2"), pasta / "elo2");
  EXPECT_EQ(Ler(alvo), "a\r\nb\r\n");
  struct stat st {};
  ASSERT_EQ(::lstat((pasta / "elo1").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat((pasta / "elo2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(pasta.Conteudo(), "dados elo1 elo2 ");
}

TEST_F(SistemaPosixTest, ArquivoQueFaltaDaErroComOCaminhoCompleto) {
  ASSERT_EQ(::mkdir((pasta / "sub").c_str(), 0700), 0);
  // From `pasta/sub`, the path `.//..//./sub/../falta.txt` resolves to `pasta/falta.txt`. The
  // message must show that full form, with the dots and doubled slashes gone.
  const std::string antes = std::filesystem::current_path();
  std::filesystem::current_path(pasta / "sub");
  try {
    (void)LerLinhas(".//..//./sub/../falta.txt");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + pasta.Caminho() + "/falta.txt\". " + Motivo(ENOENT));
  }
  // The working directory is process-wide, so it is put back before the checks that follow.
  std::filesystem::current_path(antes);
  EXPECT_EQ(pasta.Conteudo(), "sub ");
}

// Comparing with `strerror(ENOENT)` shows that the seam passes the system's text through. The loop
// checks that the text neither ends in a period nor ends in a space or control byte (anything
// below 0x21), because it is appended after `". "` in each message.
TEST_F(SistemaPosixTest, TextoDoErroSemPontoNemQuebraNoFim) {
  EXPECT_EQ(Motivo(ENOENT), std::string(std::strerror(ENOENT)));
  for (int erro : {ENOENT, EACCES, ENOSPC, EIO, EWOULDBLOCK}) {
    const std::string texto = Motivo(erro);
    ASSERT_FALSE(texto.empty());
    EXPECT_NE(texto.back(), '.');
    EXPECT_GE(static_cast<unsigned char>(texto.back()), 0x21);
  }
}

TEST_F(SistemaPosixTest, NaoLeOQueNaoEArquivoComum) {
  const std::string fifo = pasta / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((pasta / "pasta").c_str(), 0700), 0);
  struct Caso {
    std::string caminho;
    int erro;
  };
  // A FIFO, a folder and a character device each give their own code in the message: ESPIPE,
  // EISDIR and ENODEV.
  const Caso casos[] = {{fifo, ESPIPE}, {pasta / "pasta", EISDIR}, {"/dev/zero", ENODEV}};
  for (const Caso& c : casos) {
    // Names the path in any failure inside the loop, since all three cases share the same checks.
    SCOPED_TRACE(c.caminho);
    try {
      (void)LerLinhas(c.caminho);  // must neither wait for a writer nor read forever
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file \"" + c.caminho + "\". " + Motivo(c.erro));
    }
  }
}

TEST_F(SistemaPosixTest, TravasDeOutroProgramaImpedemLerEGravar) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\r\n");
  ListaDeLinhas lista = LerLinhas(arquivo);

  // flock conflicts between two open descriptions, as between two programs.
  const int outro = ::open(arquivo.c_str(), O_RDWR);
  ASSERT_GE(outro, 0);
  ASSERT_EQ(::flock(outro, LOCK_EX), 0);
  // The expected reason is EWOULDBLOCK for both the failed read and the failed write. The lock is
  // therefore expected to be tried without waiting, and the test never blocks.
  const std::string motivo = Motivo(EWOULDBLOCK);
  try {
    (void)LerLinhas(arquivo);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + arquivo + "\". " + motivo);
  }
  // Under a shared lock, reading succeeds but writing still fails with the same reason. Reading
  // and writing therefore conflict with locks in different ways.
  ASSERT_EQ(::flock(outro, LOCK_SH), 0);  // others reading still stops writing
  EXPECT_NO_THROW((void)LerLinhas(arquivo));
  try {
    GravarLinhas(ListaDeLinhas::DeTexto("b"), arquivo);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + arquivo + "\". " + motivo);
  }
  ::close(outro);
  // The refused write left the contents as they were and created no other entry.
  EXPECT_EQ(Ler(arquivo), "a\r\n");
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
  // Once `outro` is closed and its lock is gone, the same write succeeds.
  GravarLinhas(lista, arquivo);  // free again
}

TEST_F(SistemaPosixTest, PastaQueFaltaNaoCriaNada) {
  const std::string arquivo = pasta / "falta/efd.txt";
  try {
    GravarLinhas(ListaDeLinhas::DeTexto("a"), arquivo);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + arquivo + "\". " + Motivo(ENOENT));
  }
  // A missing parent folder gives ENOENT, and nothing is created anywhere in `pasta`.
  EXPECT_EQ(pasta.Conteudo(), "");
}

TEST_F(SistemaPosixTest, ArquivoSomenteLeitura) {
  // Root ignores the 0444 mode, so this case only holds for other users.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files; the injected failures cover it";
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\n");
  ASSERT_EQ(::chmod(arquivo.c_str(), 0444), 0);
  // The failed write leaves the bytes "a\n" as they were and adds no entry.
  EXPECT_THROW(GravarLinhas(LerLinhas(arquivo), arquivo), EFCreateError);
  EXPECT_EQ(Ler(arquivo), "a\n");
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
}

// Failures of single system calls, through the seam.
class SistemaPosixComFalhas : public SistemaPosixTest {
 protected:
  // `chamadas` is declared before `sistema`, so it is built first. This order is needed because
  // `sistema` is constructed from it.
  ChamadasComFalha chamadas;
  SistemaPosix sistema{chamadas};
};

TEST_F(SistemaPosixComFalhas, FalhaAoGravarDeixaOArquivoComoEstava) {
  const std::string arquivo = pasta / "efd.txt";
  const std::string original = "|C460|00012345678901|\n";
  struct Caso {
    const char* chamada;
    int erro;
  };
  // The cases cover a failing write of the data, a failing flush, and failures while copying mode
  // and owner. They also cover closing the new file and, with `rename` EXDEV, putting the new file
  // in the old one's place.
  const Caso casos[] = {{"writev", ENOSPC}, {"writev", EIO}, {"fsync", EIO}, {"fchmod", EIO},
                        {"fchown", EIO},    {"close", EIO},  {"rename", EXDEV}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.chamada) + " " + std::strerror(c.erro));
    Escrever(arquivo, original);
    ListaDeLinhas lista = LerLinhas(arquivo, sistema);
    // Clearing after the read restarts the call counts, so the injected failure is counted among
    // the write's own calls. It also drops the previous case's failure.
    chamadas.Limpar();
    chamadas.FalharEm(c.chamada, c.erro);
    EXPECT_THROW(GravarLinhas(lista, arquivo, sistema), EWriteError);
    EXPECT_EQ(Ler(arquivo), original);
    EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
    chamadas.Limpar();
    // With the failure cleared, the same list writes fine, so the earlier failure left nothing
    // behind that blocks a later write.
    GravarLinhas(lista, arquivo, sistema);
    EXPECT_EQ(Ler(arquivo), "|C460|00012345678901|\r\n");
  }
}

TEST_F(SistemaPosixComFalhas, DonoSoQuandoPermitido) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\n");
  // EPERM from `fchown` does not fail the write, unlike EIO from `fchown` in the earlier test. The
  // owner change is given up only when it is not permitted.
  chamadas.FalharEm("fchown", EPERM);
  GravarLinhas(LerLinhas(arquivo, sistema), arquivo, sistema);
  EXPECT_EQ(Ler(arquivo), "a\r\n");
}

TEST_F(SistemaPosixComFalhas, LeituraCurtaOuComErro) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "abc\r\n");
  chamadas.FalharEm("read", EIO);
  // A read error becomes EReadError, while EINTR on the next run is retried. EACCES on `open`
  // becomes EFOpenError with the reason attached.
  EXPECT_THROW((void)LerLinhas(arquivo, sistema), EReadError);
  chamadas.Limpar();
  chamadas.FalharEm("read", EINTR);  // interrupted: tried again
  EXPECT_EQ(LerLinhas(arquivo, sistema).Linha(0), "abc");
  chamadas.Limpar();
  chamadas.FalharEm("open", EACCES);
  try {
    (void)LerLinhas(arquivo, sistema);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + arquivo + "\". " + Motivo(EACCES));
  }
}

TEST_F(SistemaPosixComFalhas, PastaSemEscritaGravaNoLugar) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "linha um\nlinha dois\n");  // the text form is two bytes longer
  ListaDeLinhas lista = LerLinhas(arquivo, sistema);
  lista.Substituir(0, "1");
  // The folder takes no new file: the second open is the one of the temporary file.
  chamadas.Limpar();
  // The third argument picks the second `open` counted since `Limpar`. After the line is replaced,
  // the file shrinks from 20 bytes ("linha um\n" is 9, "linha dois\n" is 11) to 15 ("1\r\n" is 3,
  // "linha dois\r\n" is 12). The exact read-back therefore shows the in-place write also cut the
  // old tail.
  chamadas.FalharEm("open", EACCES, 2);
  GravarLinhas(lista, arquivo, sistema);
  EXPECT_EQ(Ler(arquivo), "1\r\nlinha dois\r\n");
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");

  // A full disk is reported before anything changes.
  Escrever(arquivo, "a\nb\n");
  lista = LerLinhas(arquivo, sistema);
  chamadas.Limpar();
  chamadas.FalharEm("open", EACCES, 2);
  // Here the in-place text grows from 4 bytes ("a\nb\n") to 6 ("a\r\nb\r\n"). A failing
  // `fallocate` must therefore leave the old 4 bytes intact.
  chamadas.FalharEm("fallocate", ENOSPC);
  EXPECT_THROW(GravarLinhas(lista, arquivo, sistema), EWriteError);
  EXPECT_EQ(Ler(arquivo), "a\nb\n");
}

TEST_F(SistemaPosixComFalhas, ArquivoQueNaoSeDeixaEscreverNaoCriaNada) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\n");
  ListaDeLinhas lista = LerLinhas(arquivo, sistema);
  // The file itself refuses writing (read-only file, read-only file system, file in use as a program).
  for (int erro : {EACCES, EROFS, ETXTBSY}) {
    SCOPED_TRACE(std::strerror(erro));
    // Clearing each time drops the previous code and restarts the counts.
    chamadas.Limpar();
    chamadas.FalharEm("open", erro);
    try {
      GravarLinhas(lista, arquivo, sistema);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file \"" + arquivo + "\". " + Motivo(erro));
    }
    // Neither the contents nor the listing change for any of the three codes.
    EXPECT_EQ(Ler(arquivo), "a\n");
    EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
  }
}

// Extended attributes carry access control lists and security labels; the new file takes them all.
TEST_F(SistemaPosixTest, AtributosEstendidosFicam) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\n");
  const std::string grande(3000, 'x');  // more than a first guess of a value's size
  // A file system without user attributes skips the test, rather than failing it.
  if (::setxattr(arquivo.c_str(), "user.dravo", "valor", 5, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  }
  ASSERT_EQ(::setxattr(arquivo.c_str(), "user.grande", grande.data(), grande.size(), 0), 0);
  GravarLinhas(LerLinhas(arquivo), arquivo);
  EXPECT_EQ(Ler(arquivo), "a\r\n");
  char valor[4096];
  const ssize_t n = ::getxattr(arquivo.c_str(), "user.dravo", valor, sizeof valor);
  ASSERT_EQ(n, 5) << std::strerror(errno);
  EXPECT_EQ(std::string(valor, 5), "valor");
  // The 4096-byte buffer holds the whole 3000-byte value, so the full length must come back and
  // every byte must match.
  EXPECT_EQ(::getxattr(arquivo.c_str(), "user.grande", valor, sizeof valor), static_cast<ssize_t>(grande.size()));
  EXPECT_EQ(std::string(valor, grande.size()), grande);
}

TEST_F(SistemaPosixComFalhas, AtributosEstendidosQueFalham) {
  const std::string arquivo = pasta / "efd.txt";
  Escrever(arquivo, "a\n");
  if (::setxattr(arquivo.c_str(), "user.dravo", "v", 1, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  }
  struct Caso {
    const char* chamada;
    int erro;
    // ENOTSUP from listing or setting attributes counts as a file system without them, and the
    // write goes on. Any other error fails the write and leaves the file as it was.
    bool grava;  // no error: the file system has no such attributes
  };
  const Caso casos[] = {{"flistxattr", ENOTSUP, true}, {"fsetxattr", ENOTSUP, true}, {"flistxattr", EIO, false},
                        {"fgetxattr", EACCES, false},  {"fsetxattr", ENOSPC, false}, {"fsetxattr", EPERM, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.chamada) + " " + std::strerror(c.erro));
    Escrever(arquivo, "a\n");
    // The attribute is set again for each case, because a file written after a failing `fsetxattr`
    // lacks it. This way every case starts with an attribute to copy.
    ASSERT_EQ(::setxattr(arquivo.c_str(), "user.dravo", "v", 1, 0), 0);
    ListaDeLinhas lista = LerLinhas(arquivo, sistema);
    chamadas.Limpar();
    chamadas.FalharEm(c.chamada, c.erro);
    if (c.grava) {
      GravarLinhas(lista, arquivo, sistema);
      EXPECT_EQ(Ler(arquivo), "a\r\n");
    } else {
      EXPECT_THROW(GravarLinhas(lista, arquivo, sistema), EWriteError);
      EXPECT_EQ(Ler(arquivo), "a\n");
    }
    EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
  }
}

}  // namespace
}  // namespace dravo
