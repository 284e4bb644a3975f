// The Win32 seam against the real system: share modes within the process and with another
// program, the read-only attribute, folders, devices and pipes, names NTFS holds that no code page
// does, long paths, symbolic links, the system's message texts and single failing calls.
#include "win32/SistemaWin32.h"

#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ApoioWin32.h"
#include "ArquivoDeLinhas.h"
#include "Excecoes.h"
#include "PastaTemporaria.h"
#include "win32/ChamadasWin32ComFalha.h"

namespace dravo {
namespace {

using teste::ChamadasWin32ComFalha;
using teste::LerLongo;
using teste::ListarLongo;
using teste::PastaTemporaria;

std::string Motivo(DWORD erro) { return SistemaPadrao().TextoDoErro(static_cast<int>(erro)); }

std::string Abrir(const std::string& caminho, DWORD erro) {
  return "Cannot open file \"" + SistemaPadrao().CaminhoCompleto(caminho) + "\". " + Motivo(erro);
}
std::string Criar(const std::string& caminho, DWORD erro) {
  return "Cannot create file \"" + SistemaPadrao().CaminhoCompleto(caminho) + "\". " + Motivo(erro);
}

// Runs `f`, which must raise `Classe`, and gives its message ("<no error>" when none came).
template <typename Classe, typename F>
std::string MensagemDe(F f) {
  try {
    f();
  } catch (const Classe& e) {
    return e.Message();
  }
  return "<no error>";
}

class SistemaWin32Test : public testing::Test {
 protected:
  PastaTemporaria pasta;
  const std::string kC460 = "|C460|2D|00|000123|00012345678901|\n";
  const std::string kCorrigida = "|C460|2D|00|123|12345678901|\r\n";
};

TEST_F(SistemaWin32Test, CaminhosQueSoOUtf16Nomeia) {
  std::string longo = pasta / "";
  while (longo.size() < 300) {
    longo += "pasta-de-nome-comprido-";
    ASSERT_TRUE(teste::CriarPasta(longo)) << longo.size();
    longo += '\\';
  }
  const std::string casos[] = {
      pasta / "a\xC3\xA7\xC3\xA3o.txt",                        // ação
      pasta / "\xCE\xA9 \xE2\x9C\x93 \xE4\xB8\xAD \xF0\x9F\x93\x84.txt",  // Ω ✓ 中 and a letter beyond 16 bits
      longo + "efd.txt",
  };
  for (const std::string& arquivo : casos) {
    SCOPED_TRACE(arquivo);
    ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
    ListaDeLinhas lista = LerLinhas(arquivo);
    ASSERT_EQ(lista.Contagem(), 1);
    lista.Substituir(0, "|C460|1|");
    GravarLinhas(lista, arquivo);
    EXPECT_EQ(LerLongo(arquivo), "|C460|1|\r\n");
    const std::string pastaDele = arquivo.substr(0, arquivo.rfind('\\'));
    const std::string nomes = ListarLongo(pastaDele);
    EXPECT_NE(nomes.find(arquivo.substr(arquivo.rfind('\\') + 1) + " "), std::string::npos) << nomes;
    EXPECT_EQ(nomes.find(".dravo-"), std::string::npos) << "a temporary file was left: " << nomes;
    // The message names the path as given, in UTF-8.
    const std::string falta = pastaDele + "\\falta \xC3\xA7.txt";
    EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(falta); }),
              "Cannot open file \"" + falta + "\". " + Motivo(ERROR_FILE_NOT_FOUND));
  }
  EXPECT_GT(casos[2].size(), 259u);
}

TEST_F(SistemaWin32Test, CaminhoQueNaoEUtf8NaoAbre) {
  const std::string caminho = pasta / "\xE7\xE3.txt";  // Latin-1 bytes: no UTF-8
  EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(caminho); }),
            "Cannot open file \"" + caminho + "\". " + Motivo(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(MensagemDe<EFCreateError>([&] { GravarLinhas(ListaDeLinhas::DeTexto("a"), caminho); }),
            "Cannot create file \"" + caminho + "\". " + Motivo(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(pasta.Conteudo(), "");
}

TEST_F(SistemaWin32Test, CaminhoCompletoDobraOsPontos) {
  ASSERT_TRUE(teste::CriarPasta(pasta / "sub"));
  const std::string caminho = pasta / "sub\\..\\.\\sub\\\\efd.txt";
  EXPECT_EQ(SistemaPadrao().CaminhoCompleto(caminho), pasta / "sub\\efd.txt");
  EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(caminho); }), Abrir(pasta / "sub\\efd.txt", ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(MensagemDe<EFCreateError>([&] { GravarLinhas(ListaDeLinhas::DeTexto("a"), pasta / "falta\\efd.txt"); }),
            Criar(pasta / "falta\\efd.txt", ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(pasta.Conteudo(), "sub ");
}

// How another handle to the file, in this process or in another program, meets reading and writing.
struct Partilha {
  const char* acesso;    // of the other handle: "0", "r", "w", "rw"
  const char* partilha;  // what the other handle lets others do
  bool le;               // LerLinhas still works
};
const Partilha kPartilhas[] = {
    {"r", "r", true},     // others reading do not stop the reading, but they stop the writing
    {"r", "rw", true},
    {"w", "rw", false},   // held for writing
    {"rw", "rw", false},
    {"r", "0", false},    // held without read sharing
};

DWORD Bits(const char* s, DWORD leitura, DWORD escrita) {
  DWORD b = 0;
  for (const char* p = s; *p != '\0'; ++p) b |= *p == 'r' ? leitura : *p == 'w' ? escrita : 0;
  return b;
}

TEST_F(SistemaWin32Test, ModosDePartilhaNoMesmoProcesso) {
  const std::string arquivo = pasta / "efd.txt";
  for (const Partilha& p : kPartilhas) {
    SCOPED_TRACE(std::string(p.acesso) + " shared " + p.partilha);
    ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
    const HANDLE outro =
        ::CreateFileW(teste::Longo(arquivo).c_str(), Bits(p.acesso, GENERIC_READ, GENERIC_WRITE),
                      Bits(p.partilha, FILE_SHARE_READ, FILE_SHARE_WRITE), nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(outro, INVALID_HANDLE_VALUE);
    if (p.le) {
      EXPECT_NO_THROW((void)LerLinhas(arquivo));
    } else {
      EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(arquivo); }), Abrir(arquivo, ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(MensagemDe<EFCreateError>([&] { GravarLinhas(ListaDeLinhas::DeTexto("b"), arquivo); }),
              Criar(arquivo, ERROR_SHARING_VIOLATION));
    ::CloseHandle(outro);
    EXPECT_EQ(LerLongo(arquivo), kC460);
    EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
  }
}

TEST_F(SistemaWin32Test, ModosDePartilhaComOutroPrograma) {
  const std::string arquivo = pasta / "efd.txt";
  for (const Partilha& p : kPartilhas) {
    SCOPED_TRACE(std::string(p.acesso) + " shared " + p.partilha);
    ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
    {
      teste::OutroPrograma outro(arquivo, p.acesso, p.partilha);
      ASSERT_TRUE(outro.Aberto());
      if (p.le) {
        EXPECT_NO_THROW((void)LerLinhas(arquivo));
      } else {
        EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(arquivo); }), Abrir(arquivo, ERROR_SHARING_VIOLATION));
      }
      EXPECT_EQ(MensagemDe<EFCreateError>([&] { GravarLinhas(ListaDeLinhas::DeTexto("b"), arquivo); }),
                Criar(arquivo, ERROR_SHARING_VIOLATION));
      EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
    }
    EXPECT_EQ(LerLongo(arquivo), kC460);
    // Once the other program lets go, the same write goes through.
    GravarLinhas(LerLinhas(arquivo), arquivo);
    EXPECT_EQ(LerLongo(arquivo), "|C460|2D|00|000123|00012345678901|\r\n");
  }
  // While this program writes, the other cannot even open the file for reading.
  ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
  ListaDeLinhas lista = LerLinhas(arquivo);
  class Observado final : public ChamadasWin32 {
   public:
    explicit Observado(std::string c) : caminho_(std::move(c)) {}
    BOOL WriteFile(HANDLE h, LPCVOID b, DWORD n, LPDWORD e, LPOVERLAPPED o) override {
      teste::OutroPrograma outro(caminho_, "r", "rw");
      abriuDuranteAEscrita = outro.Aberto();
      return ChamadasWin32::WriteFile(h, b, n, e, o);
    }
    bool abriuDuranteAEscrita = true;

   private:
    std::string caminho_;
  } chamadas(arquivo);
  SistemaWin32 sistema(chamadas);
  GravarLinhas(lista, arquivo, sistema);
  EXPECT_FALSE(chamadas.abriuDuranteAEscrita);
  EXPECT_EQ(LerLongo(arquivo), "|C460|2D|00|000123|00012345678901|\r\n");
}

TEST_F(SistemaWin32Test, ArquivoSomenteLeituraNaoCriaNada) {
  const std::string arquivo = pasta / "efd.txt";
  ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
  ASSERT_TRUE(::SetFileAttributesW(teste::Longo(arquivo).c_str(), FILE_ATTRIBUTE_READONLY));
  ListaDeLinhas lista = LerLinhas(arquivo);  // reading it is fine
  EXPECT_EQ(MensagemDe<EFCreateError>([&] { GravarLinhas(lista, arquivo); }), Criar(arquivo, ERROR_ACCESS_DENIED));
  EXPECT_EQ(LerLongo(arquivo), kC460);
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
  EXPECT_NE(teste::Atributos(arquivo) & FILE_ATTRIBUTE_READONLY, 0u);
  ::SetFileAttributesW(teste::Longo(arquivo).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SistemaWin32Test, AtributosDoOriginalFicam) {
  const std::string arquivo = pasta / "efd.txt";
  ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
  ASSERT_TRUE(::SetFileAttributesW(teste::Longo(arquivo).c_str(), FILE_ATTRIBUTE_ARCHIVE));
  GravarLinhas(LerLinhas(arquivo), arquivo);
  EXPECT_EQ(teste::Atributos(arquivo) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u)
      << "the temporary file's hidden mark must not stay";
  // A file created anew is not hidden either.
  GravarLinhas(ListaDeLinhas::DeTexto("a"), pasta / "novo.txt");
  EXPECT_EQ(teste::Atributos(pasta / "novo.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(LerLongo(pasta / "novo.txt"), "a\r\n");
}

TEST_F(SistemaWin32Test, PastasDispositivosEPipesNaoSaoLidos) {
  ASSERT_TRUE(teste::CriarPasta(pasta / "pasta"));
  const std::wstring nomeDoPipe = L"\\\\.\\pipe\\dravo-teste-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE pipe = ::CreateNamedPipeW(nomeDoPipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 2, 4096, 4096, 0,
                                         nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  struct Caso {
    std::string caminho;
    bool motivoFixo;  // opened, then refused for its type; otherwise refused by the open itself
  };
  const Caso casos[] = {
      {pasta / "pasta", false},
      {"NUL", true},
      {"CON", false},
      {pasta / "COM1", false},  // a device in any folder
      {"\\\\.\\PhysicalDrive0", false},
      {ParaUtf8(nomeDoPipe), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    // None of these may block or be read: a pipe with nothing written would wait forever.
    const std::string m = MensagemDe<EFOpenError>([&] { (void)LerLinhas(c.caminho); });
    const std::string inicio = "Cannot open file \"" + SistemaPadrao().CaminhoCompleto(c.caminho) + "\". ";
    EXPECT_EQ(m.substr(0, inicio.size()), inicio);
    if (c.motivoFixo) {
      EXPECT_EQ(m, inicio + Motivo(ERROR_NOT_SUPPORTED));
    }
    EXPECT_GT(m.size(), inicio.size()) << "the system's reason is missing";
    EXPECT_NE(MensagemDe<EFCreateError>([&] { GravarLinhas(ListaDeLinhas::DeTexto("a"), c.caminho); }), "<no error>");
  }
  ::CloseHandle(pipe);
  EXPECT_EQ(pasta.Conteudo(), "pasta ");
  EXPECT_EQ(pasta.Conteudo("pasta"), "");
}

TEST_F(SistemaWin32Test, LinkSimbolicoFicaESeuAlvoEGravado) {
  ASSERT_TRUE(teste::CriarPasta(pasta / "dados"));
  const std::string alvo = pasta / "dados\\efd.txt";
  ASSERT_TRUE(teste::EscreverLongo(alvo, kC460));
  const std::string elo = pasta / "elo.txt";
  const teste::ApagarAoSair apagar{elo};
  if (!teste::CriarLink(elo, "dados\\efd.txt")) GTEST_SKIP() << "this system makes no symbolic links";
  GravarLinhas(LerLinhas(elo), elo);
  EXPECT_EQ(LerLongo(alvo), "|C460|2D|00|000123|00012345678901|\r\n");
  EXPECT_TRUE(teste::ELink(elo)) << "the link must stay a link";
  EXPECT_EQ(pasta.Conteudo(), "dados elo.txt ");
  EXPECT_EQ(pasta.Conteudo("dados"), "efd.txt ");
}

TEST_F(SistemaWin32Test, ArquivoComNulERecusado) {
  const std::string arquivo = pasta / "assinado.txt";
  const std::string bytes = std::string("|0000|\r\n|9999|1|\r\n") + '\0' + "\x30\x82";
  ASSERT_TRUE(teste::EscreverLongo(arquivo, bytes));
  EXPECT_EQ(MensagemDe<EArquivoNaoTexto>([&] { (void)LerLinhas(arquivo); }),
            "O arquivo \"" + arquivo + "\" não é um arquivo de texto (contém o byte 0) e não foi alterado.");
  EXPECT_EQ(LerLongo(arquivo), bytes);
}

// The system's own texts, in the language of the user, with the trailing blanks, line breaks and
// full stops cut off and nothing else changed.
TEST_F(SistemaWin32Test, TextosDoSistemaAparadosPelaRegra) {
  for (DWORD erro : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL,
                     ERROR_PATH_NOT_FOUND, ERROR_NOT_SUPPORTED, ERROR_NO_UNICODE_TRANSLATION}) {
    SCOPED_TRACE(erro);
    wchar_t buf[2048];
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, erro, 0, buf,
                                     2048, nullptr);
    ASSERT_GT(n, 0u);
    const std::string bruto = ParaUtf8(std::wstring(buf, n));
    const std::string texto = Motivo(erro);
    ASSERT_FALSE(texto.empty());
    EXPECT_EQ(bruto.substr(0, texto.size()), texto);
    for (char ch : bruto.substr(texto.size())) {
      EXPECT_TRUE(static_cast<unsigned char>(ch) < 0x21 || ch == '.') << "more than the end was cut: " << bruto;
    }
    EXPECT_NE(texto.back(), '.');
    EXPECT_GE(static_cast<unsigned char>(texto.back()), 0x21);
    std::cout << "[ text ] " << erro << ": " << texto << "\n";
  }
  EXPECT_EQ(Motivo(0x2000FFFF), "");  // no text for this code
  const char* idioma = std::getenv("LC_ALL");
  if (idioma != nullptr && std::string(idioma).rfind("pt", 0) == 0) {
    wchar_t buf[512];
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buf, 512,
                                     nullptr);
    ASSERT_GT(n, 0u);
    EXPECT_NE(Motivo(ERROR_FILE_NOT_FOUND) + ".", ParaUtf8(std::wstring(buf, n)).substr(0, Motivo(ERROR_FILE_NOT_FOUND).size() + 1))
        << "the text must follow the user's language, not stay English";
  }
}

// A file of 2 GiB and more: a 64-bit program reads it whole (this one holds NUL bytes, so it is
// then refused as no text); a 32-bit program cannot hold it, and the address space ends it in
// EOutOfMemory before a byte is read. Either way the file stays as it was.
TEST_F(SistemaWin32Test, ArquivoDeMaisDe2GiB) {
  const std::string arquivo = pasta / "grande.txt";
  const HANDLE h = ::CreateFileW(teste::Longo(arquivo).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &n, nullptr);  // where the file system has it
  LARGE_INTEGER fim{};
  fim.QuadPart = (LONGLONG{5} << 29) - 7;  // 2.5 GiB in all
  ASSERT_TRUE(::SetFilePointerEx(h, fim, nullptr, FILE_BEGIN));
  ASSERT_TRUE(::WriteFile(h, "|C460|\r", 7, &n, nullptr));
  ::CloseHandle(h);
  if constexpr (sizeof(void*) == 4) {
    EXPECT_THROW((void)LerLinhas(arquivo), EOutOfMemory);
  } else {
    EXPECT_THROW((void)LerLinhas(arquivo), EArquivoNaoTexto);
  }
  WIN32_FILE_ATTRIBUTE_DATA d{};
  ASSERT_TRUE(::GetFileAttributesExW(teste::Longo(arquivo).c_str(), GetFileExInfoStandard, &d));
  EXPECT_EQ((std::uint64_t{d.nFileSizeHigh} << 32) | d.nFileSizeLow, std::uint64_t{5} << 29);
  EXPECT_EQ(pasta.Conteudo(), "grande.txt ");
}

// Failures of single calls, through the seam.
class SistemaWin32ComFalhas : public SistemaWin32Test {
 protected:
  ChamadasWin32ComFalha chamadas;
  SistemaWin32 sistema{chamadas};
};

TEST_F(SistemaWin32ComFalhas, SemReplaceFileOMoveFileExSubstitui) {
  const std::string arquivo = pasta / "efd.txt";
  ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
  ListaDeLinhas lista = LerLinhas(arquivo, sistema);
  for (DWORD erro : {ERROR_NOT_SUPPORTED, ERROR_INVALID_FUNCTION, ERROR_INVALID_PARAMETER}) {
    SCOPED_TRACE(erro);
    chamadas.Limpar();
    chamadas.FalharEm("ReplaceFileW", erro);
    GravarLinhas(lista, arquivo, sistema);
    EXPECT_EQ(LerLongo(arquivo), "|C460|2D|00|000123|00012345678901|\r\n");
    EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
    EXPECT_EQ(teste::Atributos(arquivo) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
  }
  // When the fallback fails too, the original stays and the temporary file goes.
  chamadas.Limpar();
  chamadas.FalharEm("ReplaceFileW", ERROR_NOT_SUPPORTED);
  chamadas.FalharEm("MoveFileExW", ERROR_ACCESS_DENIED);
  EXPECT_THROW(GravarLinhas(lista, arquivo, sistema), EWriteError);
  EXPECT_EQ(LerLongo(arquivo), kC460);
  EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
}

// ReplaceFileW may fail after the original is gone: the new text is then the only copy.
TEST_F(SistemaWin32ComFalhas, SubstituicaoQuePerdeuOOriginal) {
  class PerdeOOriginal final : public ChamadasWin32ComFalha {
   public:
    BOOL ReplaceFileW(LPCWSTR a, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) override {
      ::DeleteFileW(a);
      ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
      return FALSE;
    }
  };
  const std::string arquivo = pasta / "efd.txt";
  for (bool moveFalha : {false, true}) {
    SCOPED_TRACE(moveFalha ? "and the move fails" : "the move puts it in place");
    ASSERT_TRUE(teste::EscreverLongo(arquivo, kC460));
    PerdeOOriginal perde;
    SistemaWin32 s(perde);
    ListaDeLinhas lista = LerLinhas(arquivo, s);
    if (moveFalha) perde.FalharEm("MoveFileExW", ERROR_ACCESS_DENIED);
    if (!moveFalha) {
      GravarLinhas(lista, arquivo, s);
      EXPECT_EQ(LerLongo(arquivo), "|C460|2D|00|000123|00012345678901|\r\n");
      EXPECT_EQ(pasta.Conteudo(), "efd.txt ");
      continue;
    }
    EXPECT_THROW(GravarLinhas(lista, arquivo, s), EWriteError);
    // The hidden temporary file keeps the whole text, the only copy left.
    const std::string nomes = pasta.Conteudo();
    ASSERT_EQ(nomes.rfind(".efd.txt.dravo-", 0), 0u) << nomes;
    EXPECT_EQ(LerLongo(pasta / nomes.substr(0, nomes.size() - 1)), "|C460|2D|00|000123|00012345678901|\r\n");
  }
}

TEST_F(SistemaWin32ComFalhas, LeiturasEEscritasCurtas) {
  const std::string arquivo = pasta / "efd.txt";
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += kC460;
  std::string corrigido;
  for (int i = 0; i < 3000; ++i) corrigido += kCorrigida;
  for (DWORD limite : {DWORD{1}, DWORD{7}, DWORD{4093}}) {
    SCOPED_TRACE(limite);
    ASSERT_TRUE(teste::EscreverLongo(arquivo, limite == 1 ? kC460 : bytes));
    chamadas.Limpar();
    chamadas.LimitarTransferencia(limite);
    ListaDeLinhas lista = LerLinhas(arquivo, sistema);
    for (std::int64_t i = 0; i < lista.Contagem(); ++i) lista.Substituir(i, "|C460|2D|00|123|12345678901|");
    GravarLinhas(lista, arquivo, sistema);
    EXPECT_EQ(LerLongo(arquivo), limite == 1 ? kCorrigida : corrigido);
  }
}

TEST_F(SistemaWin32ComFalhas, SemCaminhoCompletoUsaOCaminhoDado) {
  const std::string arquivo = pasta / "efd.txt";
  chamadas.FalharEm("GetFullPathNameW", ERROR_NOT_ENOUGH_MEMORY);
  chamadas.FalharEm("CreateFileW", ERROR_ACCESS_DENIED);
  EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(arquivo, sistema); }),
            "Cannot open file \"" + arquivo + "\". " + Motivo(ERROR_ACCESS_DENIED));
  chamadas.Limpar();
  chamadas.FalharEm("FormatMessageW", ERROR_RESOURCE_LANG_NOT_FOUND);
  EXPECT_EQ(MensagemDe<EFOpenError>([&] { (void)LerLinhas(arquivo, sistema); }),
            "Cannot open file \"" + arquivo + "\". ");  // no text: the message ends in a full stop and a blank
}

}  // namespace
}  // namespace dravo
