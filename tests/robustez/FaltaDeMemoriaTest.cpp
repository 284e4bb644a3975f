// Memory running out at every allocation of a run, in turn, and for real under a memory limit:
// the run ends in EOutOfMemory and the file is untouched. This program replaces the global
// operator new, so that a test can make a chosen allocation fail.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "Execucao.h"
#include "PastaTemporaria.h"
#include "posix/SistemaPosix.h"

namespace {

// 0: no allocation fails. Otherwise the allocation with this number (counted from Armar) fails.
long g_falhar = 0;
// Counts the allocations made while g_contando is set, so the test framework's own allocations
// outside RodarFalhando are never counted or failed.
long g_contadas = 0;
bool g_contando = false;

// The count is checked before any real allocation, so the chosen one fails without taking memory;
// with g_falhar = 3 the third counted call throws, and since later calls count 4, 5 and on, only
// that one fails.
void* Alocar(std::size_t n, std::size_t alinhamento) {
  if (g_contando && ++g_contadas == g_falhar) throw std::bad_alloc();
  // malloc(0) may return null, which would look like a failure, so a zero-size request asks for
  // one byte.
  if (n == 0) n = 1;
  void* p = nullptr;
  // Alignment 0 (plain new) or anything up to max_align_t is already met by malloc; larger
  // alignments need posix_memalign.
  if (alinhamento <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else if (::posix_memalign(&p, alinhamento, n) != 0) {
    p = nullptr;
  }
  // Real exhaustion, as under the address-space limit in LimiteRealDeMemoria, ends in the same
  // bad_alloc as a counted failure.
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

// Every replaceable form of new goes through Alocar, so each allocation of the run is counted.
void* operator new(std::size_t n) { return Alocar(n, 0); }
void* operator new[](std::size_t n) { return Alocar(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Alocar(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Alocar(n, static_cast<std::size_t>(a)); }
// A counted failure reaches nothrow callers as null rather than as an exception.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Alocar(n, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// free releases memory from both malloc and posix_memalign, so one body serves every form of
// delete.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace dravo {
namespace {

using teste::Escrever;
using teste::Ler;
using teste::PastaTemporaria;
using teste::Resultado;

// Runs the correction with allocation number `falhar` failing (0: none); gives the result and how
// many allocations the run made.
Resultado RodarFalhando(const std::string& caminho, long falhar, long& contadas) {
  Resultado r;
  // Reserved before counting starts, so this allocation is not counted and short runs add no sink
  // allocations to the count.
  r.textos.reserve(64);
  g_falhar = falhar;
  g_contadas = 0;
  // The counter is reset before counting is switched on, so numbering starts at 1 for each run.
  g_contando = true;
  try {
    CorrigirArquivoC460(
        caminho, [&r](std::string_view t) { r.textos.emplace_back(t); }, [] {}, SistemaPadrao());
  } catch (const Exception& e) {
    r.classe = teste::Classe(e);
    r.mensagem = e.Message();
  } catch (const std::bad_alloc&) {
    r.classe = "std::bad_alloc";
  }
  // Counting stops before the test's assertions allocate their messages.
  g_contando = false;
  contadas = g_contadas;
  return r;
}

TEST(FaltaDeMemoria, CadaAlocacaoDeUmaExecucaoFalhaEmSuaVez) {
  PastaTemporaria pasta;
  struct Caso {
    const char* nome;
    std::string original;
    std::string corrigido;
  };
  std::string grandeOriginal, grandeCorrigido;  // a block big enough to be aligned to large pages
  while (grandeOriginal.size() < (std::size_t{5} << 20)) {
    grandeOriginal += "|C460|2D|00|000123|00012345678901|\n|C470|1|UN|\r\n";
    grandeCorrigido += "|C460|2D|00|123|12345678901|\r\n|C470|1|UN|\r\n";
  }
  const Caso casos[] = {
      {"small file", "|0000|EFD|\r\n|C460|2D|00|000123|00012345678901|\n|C470|1|\r\n|C460|0001|",
       "|0000|EFD|\r\n|C460|2D|00|123|12345678901|\r\n|C470|1|\r\n|C460|1|\r\n"},
      {"file of 5 MiB", grandeOriginal, grandeCorrigido},
  };
  long pontos = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = pasta / "efd.txt";
    Escrever(arquivo, c.original);
    long total = 0;
    // With nothing failing, this run gives the total, and the loop below fails each allocation
    // from 1 to that total once.
    const Resultado limpo = RodarFalhando(arquivo, 0, total);
    ASSERT_TRUE(limpo.Ok()) << limpo.mensagem;
    ASSERT_TRUE(Ler(arquivo) == c.corrigido);
    ASSERT_GT(total, 0);

    for (long n = 1; n <= total; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
      // Each point starts from the original bytes.
      Escrever(arquivo, c.original);
      long feitas = 0;
      const Resultado r = RodarFalhando(arquivo, n, feitas);
      ++pontos;
      EXPECT_EQ(r.classe, "EOutOfMemory");
      EXPECT_EQ(r.mensagem, "Out of memory");
      EXPECT_FALSE(r.Terminou());
      EXPECT_TRUE(Ler(arquivo) == c.original) << "the file changed";
      // Only the data file may remain in the folder, so no temporary file is left behind.
      EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
      if (HasFailure()) return;
    }
    std::cout << "[ memory ] " << c.nome << ": each of its " << total << " allocations failed in turn\n";
  }
  std::cout << "[ memory ] failure points tried: " << pontos << "\n";
}

// The address space is limited in a child process, so that the block for the file cannot be had.
TEST(FaltaDeMemoria, LimiteRealDeMemoria) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than any useful limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than any useful limit leaves";
#endif
#endif
  PastaTemporaria pasta;
  const std::string arquivo = pasta / "grande.txt";
  {
    std::ofstream f(arquivo, std::ios::binary);
    f << "|C460|0001|\r\n";
  }
  // Sparse: the file takes no disk, and reading it would give NUL bytes; its block never exists.
  constexpr off_t kTamanho = off_t{2} << 30;
  // The file grows to 2 GiB as a hole, which takes no disk space.
  ASSERT_EQ(::truncate(arquivo.c_str(), kTamanho), 0);

  int canal[2];
  ASSERT_EQ(::pipe(canal), 0);
  // The limit is set in a child, so the parent's address space stays unlimited for the rest of the
  // tests.
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::close(canal[0]);
    std::ifstream statm("/proc/self/statm");
    long paginas = 0;
    statm >> paginas;
    // The first field of statm is the program's size in pages; with 10000 pages of 4096 bytes the
    // limit is about 39 MiB plus 512 MiB, well below the 2 GiB the file's block needs.
    const rlim_t limite = static_cast<rlim_t>(paginas) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{512} << 20);
    const rlimit rl{limite, limite};
    // When setrlimit fails, the class stays "setrlimit", and the comparison below reports it.
    std::string classe = "setrlimit";
    if (::setrlimit(RLIMIT_AS, &rl) == 0) {
      long feitas = 0;
      // Since no counted allocation is made to fail, any EOutOfMemory here comes from the real
      // limit.
      classe = RodarFalhando(arquivo, 0, feitas).classe;
    }
    (void)!::write(canal[1], classe.data(), classe.size());
    ::_exit(0);
  }
  ::close(canal[1]);
  std::string classe;
  char buf[64];
  for (ssize_t n; (n = ::read(canal[0], buf, sizeof buf)) > 0;) classe.append(buf, static_cast<std::size_t>(n));
  ::close(canal[0]);
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  EXPECT_TRUE(WIFEXITED(estado)) << estado;
  EXPECT_EQ(classe, "EOutOfMemory");

  struct stat st {};
  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kTamanho);
  // st_blocks counts 512-byte units, so fewer than 64 means the hole was never filled in.
  EXPECT_LT(st.st_blocks, 64) << "the file was written";
  std::ifstream f(arquivo, std::ios::binary);
  std::string inicio(13, '\0');
  f.read(inicio.data(), 13);
  EXPECT_EQ(inicio, "|C460|0001|\r\n");
  EXPECT_EQ(pasta.Conteudo(), "grande.txt ");
}

}  // namespace
}  // namespace dravo
