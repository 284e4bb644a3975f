// A really full disk: a tiny tmpfs where the file fits but a second copy of it does not.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Execucao.h"
#include "OutroProcesso.h"
#include "PastaTemporaria.h"

namespace dravo {
namespace {

using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;
using teste::Resultado;

constexpr std::size_t kTamanhoDoDisco = 256 << 10;

class DiscoCheio : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_EQ(::chmod(pasta.Caminho().c_str(), 0755), 0);  // the other user has to reach the disk
    disco = pasta / "disco";
    ASSERT_EQ(::mkdir(disco.c_str(), 0755), 0);
    const std::string opcoes = "size=" + std::to_string(kTamanhoDoDisco) + ",mode=0755";
    if (::mount("dravo-teste", disco.c_str(), "tmpfs", 0, opcoes.c_str()) != 0) {
      GTEST_SKIP() << "mounting a tmpfs is not allowed here (" << std::strerror(errno)
                   << "); the injected ENOSPC failures still cover a full disk";
    }
    montado = true;
  }
  void TearDown() override {
    if (montado) {
      EXPECT_EQ(::umount2(disco.c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
  }

  PastaTemporaria pasta;
  std::string disco;
  bool montado = false;
};

// About 60 % of the disk, with lines to correct: the text form is slightly shorter.
std::string Grande() {
  std::string s;
  while (s.size() < kTamanhoDoDisco * 6 / 10) s += "|C460|2D|00|000123|01012024|10,00|00012345678901|\r\n";
  return s;
}

TEST_F(DiscoCheio, NaoCabeUmaSegundaCopia) {
  const std::string arquivo = disco + "/efd.txt";
  const std::string original = Grande();
  Escrever(arquivo, original);
  ASSERT_EQ(Ler(arquivo), original) << "the disk must hold the file itself";

  const Resultado r = teste::Rodar(arquivo, SistemaPadrao());
  EXPECT_EQ(r.classe, "EWriteError");
  EXPECT_EQ(r.mensagem, "Stream write error");
  EXPECT_FALSE(r.Terminou());
  EXPECT_TRUE(Ler(arquivo) == original);
  EXPECT_EQ(pasta.Conteudo("disco"), "efd.txt ");

  // With room made, the same run goes through: the failure came from the disk alone.
  Escrever(arquivo, original.substr(0, original.size() / 3));
  const Resultado denovo = teste::Rodar(arquivo, SistemaPadrao());
  EXPECT_TRUE(denovo.Ok()) << denovo.mensagem;
  EXPECT_EQ(pasta.Conteudo("disco"), "efd.txt ");
}

// In a folder that takes no new file the file is overwritten where it stands; when the disk
// cannot take its growth, that is found out before the first byte changes.
TEST_F(DiscoCheio, SemEspacoParaCrescerNoLugar) {
  const std::string pastaSoLeitura = disco + "/dados";
  const std::string arquivo = pastaSoLeitura + "/efd.txt";
  ASSERT_EQ(::mkdir(pastaSoLeitura.c_str(), 0755), 0);
  std::string original;
  while (original.size() < kTamanhoDoDisco / 4) original += "x\n";  // bare LF ends: the text form is half as long again
  Escrever(arquivo, original);
  // Ballast fills the disk, then gives back less room than the growth needs.
  const int lastro = ::open((disco + "/lastro").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(lastro, 0);
  const std::string pagina(4096, 'x');
  while (::write(lastro, pagina.data(), pagina.size()) > 0) {
  }
  ASSERT_EQ(errno, ENOSPC);
  struct stat st {};
  ASSERT_EQ(::fstat(lastro, &st), 0);
  ASSERT_EQ(::ftruncate(lastro, st.st_size - static_cast<off_t>(original.size() / 4)), 0);
  ::close(lastro);
  ASSERT_TRUE(Ler(arquivo) == original);
  ASSERT_EQ(::chown(pastaSoLeitura.c_str(), teste::kNinguem, teste::kNinguem), 0);
  ASSERT_EQ(::chown(arquivo.c_str(), teste::kNinguem, teste::kNinguem), 0);
  ASSERT_EQ(::chmod(pastaSoLeitura.c_str(), 0555), 0);

  const Resultado r = teste::ComoOutroUsuario([&] { return teste::Rodar(arquivo, SistemaPadrao()); });
  EXPECT_EQ(r.classe, "EWriteError");
  EXPECT_FALSE(r.Terminou());
  EXPECT_TRUE(Ler(arquivo) == original) << "the file changed";
  EXPECT_EQ(pasta.Conteudo("disco/dados"), "efd.txt ");
  EXPECT_EQ(pasta.Conteudo("disco"), "dados lastro ");
}

}  // namespace
}  // namespace dravo
