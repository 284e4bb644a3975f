#include "win32/SistemaWin32.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "Excecoes.h"
#include "win32/Utf16.h"

namespace dravo {

namespace {

// One request moves less than 4 GiB; 1 GiB keeps every count well inside a DWORD.
constexpr std::size_t kMaximoPorPedido = std::size_t{1} << 30;
constexpr std::size_t kPedacosPorEscrita = 1024;
constexpr std::size_t kBuffer = std::size_t{1} << 20;        // gathers the small pieces of a write
constexpr std::size_t kPedacoLongo = std::size_t{64} << 10;  // pieces this long are written as they stand
// Beyond this length a path is given in its \\?\ form; the margin leaves room for the temporary
// file's longer name beside it.
constexpr std::size_t kCaminhoCurto = 240;
// What is said of a handle that is no file on a disk (a console, a device, a pipe).
constexpr DWORD kNaoEArquivoComum = ERROR_NOT_SUPPORTED;
// The longest path the system takes, in UTF-16 units.
constexpr DWORD kMaiorCaminho = 32768;

// Closes a handle on every way out. Errors of CloseHandle matter only for the new file, whose
// caller closes it itself.
class Alca {
 public:
  Alca(ChamadasWin32& c, HANDLE h) : c_(c), h_(h) {}
  Alca(const Alca&) = delete;
  Alca& operator=(const Alca&) = delete;
  ~Alca() { Fechar(); }
  HANDLE h() const { return h_; }
  bool Valida() const { return h_ != INVALID_HANDLE_VALUE; }
  BOOL Fechar() {
    if (!Valida()) return TRUE;
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return c_.CloseHandle(h);
  }

 private:
  ChamadasWin32& c_;
  HANDLE h_;
};

// Closes and removes the temporary file on every way out, unless it took the original's place.
class Temporario {
 public:
  Temporario(ChamadasWin32& c, std::wstring nome, HANDLE h) : c_(c), nome_(std::move(nome)), alca_(c, h) {}
  Temporario(const Temporario&) = delete;
  Temporario& operator=(const Temporario&) = delete;
  ~Temporario() {
    alca_.Fechar();
    if (!entregue_) c_.DeleteFileW(nome_.c_str());
  }
  const wchar_t* Nome() const { return nome_.c_str(); }
  Alca& Arquivo() { return alca_; }
  void Entregue() { entregue_ = true; }

 private:
  ChamadasWin32& c_;
  std::wstring nome_;
  Alca alca_;
  bool entregue_ = false;
};

// The UTF-16 form of a path, or the Win32 error that says why there is none.
struct Largo {
  std::wstring caminho;
  DWORD erro = ERROR_SUCCESS;
};

Largo ParaLargo(const std::string& caminho) {
  if (caminho.find('\0') != std::string::npos) return {{}, ERROR_INVALID_NAME};
  std::optional<std::wstring> w = ParaUtf16(caminho);
  if (!w) return {{}, ERROR_NO_UNICODE_TRANSLATION};
  return {std::move(*w), ERROR_SUCCESS};
}

bool ComecaCom(const std::wstring& s, const wchar_t* prefixo) { return s.rfind(prefixo, 0) == 0; }

// The form of a full path that the file calls take at any length.
std::wstring ParaChamada(const std::wstring& completo) {
  if (completo.size() <= kCaminhoCurto || ComecaCom(completo, L"\\\\?\\") || ComecaCom(completo, L"\\\\.\\")) {
    return completo;
  }
  if (ComecaCom(completo, L"\\\\")) return L"\\\\?\\UNC\\" + completo.substr(2);
  return L"\\\\?\\" + completo;
}

std::wstring Pasta(const std::wstring& caminho) {
  const std::size_t barra = caminho.find_last_of(L"\\/");
  return barra == std::wstring::npos ? L"." : caminho.substr(0, barra);
}

std::wstring Nome(const std::wstring& caminho) {
  const std::size_t barra = caminho.find_last_of(L"\\/");
  return barra == std::wstring::npos ? caminho : caminho.substr(barra + 1);
}

std::wstring NomeTemporario(const std::wstring& pasta, const std::wstring& nome) {
  static std::atomic<unsigned> contador{0};
  LARGE_INTEGER agora{};
  ::QueryPerformanceCounter(&agora);
  unsigned long long x = (static_cast<unsigned long long>(agora.QuadPart) << 12) ^
                         (static_cast<unsigned long long>(::GetCurrentProcessId()) << 40) ^ contador.fetch_add(1);
  static constexpr wchar_t kLetras[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring sufixo(6, L'x');
  for (wchar_t& ch : sufixo) {
    ch = kLetras[x % 36];
    x /= 36;
  }
  return pasta + L"\\." + nome.substr(0, 200) + L".dravo-" + sufixo;
}

// Why a handle that is not a file on a disk cannot be used: GetFileType's own failure, or the
// fixed reason.
DWORD ErroDeTipo(DWORD tipo) {
  if (tipo == FILE_TYPE_UNKNOWN) {
    const DWORD erro = ::GetLastError();
    if (erro != NO_ERROR) return erro;
  }
  return kNaoEArquivoComum;
}

}  // namespace

SistemaWin32::SistemaWin32(ChamadasWin32& chamadas) : c_(chamadas) {}

std::wstring SistemaWin32::Completo(const std::wstring& caminho) {
  std::vector<wchar_t> buf(MAX_PATH + 1);
  for (;;) {
    const DWORD n = c_.GetFullPathNameW(caminho.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n == 0) return caminho;
    if (n < buf.size()) return std::wstring(buf.data(), n);
    buf.resize(n + 1);  // n counts the terminating NUL when the buffer was too small
  }
}

std::string SistemaWin32::CaminhoCompleto(const std::string& caminho) {
  const Largo w = ParaLargo(caminho);
  if (w.erro != ERROR_SUCCESS) return caminho;
  return ParaUtf8(Completo(w.caminho));
}

std::string SistemaWin32::TextoDoErro(int codigo) {
  constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY;
  std::vector<wchar_t> buf(1024);
  DWORD n = 0;
  for (;;) {
    n = c_.FormatMessageW(kFlags, nullptr, static_cast<DWORD>(codigo), 0, buf.data(), static_cast<DWORD>(buf.size()),
                          nullptr);
    if (n != 0 || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || buf.size() >= 65536) break;
    buf.resize(buf.size() * 4);
  }
  std::wstring_view texto(buf.data(), n);
  while (!texto.empty() && (texto.back() < 0x21 || texto.back() == L'.')) texto.remove_suffix(1);
  return ParaUtf8(texto);
}

Bloco SistemaWin32::LerArquivo(const std::string& caminho) {
  auto falha = [&](DWORD erro) -> EFOpenError {
    return EFOpenError(CaminhoCompleto(caminho), TextoDoErro(static_cast<int>(erro)));
  };
  const Largo w = ParaLargo(caminho);
  if (w.erro != ERROR_SUCCESS) throw falha(w.erro);

  Alca arquivo(c_, c_.CreateFileW(ParaChamada(Completo(w.caminho)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!arquivo.Valida()) throw falha(::GetLastError());
  // A console, a device or a pipe is never read: it could block or never end.
  ::SetLastError(NO_ERROR);  // an unknown type leaves it so; a failure sets it
  const DWORD tipo = c_.GetFileType(arquivo.h());
  if (tipo != FILE_TYPE_DISK) throw falha(ErroDeTipo(tipo));
  LARGE_INTEGER tamanho{};
  if (!c_.GetFileSizeEx(arquivo.h(), &tamanho)) throw falha(::GetLastError());

  const auto bytes = static_cast<std::uint64_t>(tamanho.QuadPart);
  if (bytes >= (std::uint64_t{1} << 40) || bytes > std::numeric_limits<std::size_t>::max() / 2) {
    throw EOutOfMemory();
  }
  Bloco bloco = NovoBloco(static_cast<std::size_t>(bytes));

  std::size_t lidos = 0;
  while (lidos < bloco.tamanho) {
    const auto pedido = static_cast<DWORD>(std::min(bloco.tamanho - lidos, kMaximoPorPedido));
    DWORD n = 0;
    if (!c_.ReadFile(arquivo.h(), bloco.dados.get() + lidos, pedido, &n, nullptr)) throw EReadError();
    if (n == 0) throw EReadError();  // the file shrank while being read
    lidos += n;
  }
  char extra;
  DWORD n = 0;
  if (!c_.ReadFile(arquivo.h(), &extra, 1, &n, nullptr) || n != 0) {
    throw EReadError();  // the file grew while being read, or the last request failed
  }
  return bloco;
}

namespace {

// Writes `dados` whole, in requests a DWORD can count. Returns false when one fails or moves
// nothing.
bool EscreverInteiro(ChamadasWin32& c, HANDLE h, std::string_view dados) {
  while (!dados.empty()) {
    const auto pedido = static_cast<DWORD>(std::min(dados.size(), kMaximoPorPedido));
    DWORD n = 0;
    if (!c.WriteFile(h, dados.data(), pedido, &n, nullptr) || n == 0) return false;
    dados.remove_prefix(n);
  }
  return true;
}

// Writes every piece of `conteudo` in order. Small pieces (a rewritten line and its CR LF) are
// gathered in a buffer first, since each request costs far more than copying them; long runs go
// straight from where they stand.
bool EscreverTudo(ChamadasWin32& c, HANDLE h, Conteudo& conteudo, char* buffer) {
  std::size_t usado = 0;
  std::string_view pedacos[kPedacosPorEscrita];
  conteudo.Reiniciar();
  auto esvaziar = [&] {
    const bool ok = EscreverInteiro(c, h, std::string_view(buffer, usado));
    usado = 0;
    return ok;
  };
  while (const std::size_t n = conteudo.Proximos(pedacos, kPedacosPorEscrita)) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view p = pedacos[i];
      if (p.size() >= kPedacoLongo) {
        if (!esvaziar() || !EscreverInteiro(c, h, p)) return false;
        continue;
      }
      if (usado + p.size() > kBuffer && !esvaziar()) return false;
      std::memcpy(buffer + usado, p.data(), p.size());
      usado += p.size();
    }
  }
  return esvaziar();
}

// Errors after which ReplaceFileW cannot do the replace while MoveFileExW still can: file systems
// without its support, and an original that went away in the meantime.
bool SubstituirNaoServe(DWORD erro) {
  return erro == ERROR_NOT_SUPPORTED || erro == ERROR_INVALID_FUNCTION || erro == ERROR_CALL_NOT_IMPLEMENTED ||
         erro == ERROR_INVALID_PARAMETER || erro == ERROR_FILE_NOT_FOUND;
}

}  // namespace

void SistemaWin32::GravarArquivo(const std::string& caminho, Conteudo& conteudo) {
  auto naoCria = [&](DWORD erro) -> EFCreateError {
    return EFCreateError(CaminhoCompleto(caminho), TextoDoErro(static_cast<int>(erro)));
  };
  const Largo w = ParaLargo(caminho);
  if (w.erro != ERROR_SUCCESS) throw naoCria(w.erro);
  const std::wstring completo = ParaChamada(Completo(w.caminho));

  // Held with no sharing until the replace: a read-only file, one without write access or one
  // that another program has open stops the work here, before anything is created.
  Alca original(c_, c_.CreateFileW(completo.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  std::wstring alvo = completo;
  DWORD atributos = FILE_ATTRIBUTE_NORMAL;
  if (!original.Valida()) {
    const DWORD erro = ::GetLastError();
    if (erro != ERROR_FILE_NOT_FOUND) throw naoCria(erro);
    // A link whose target is missing stays as it is: a new file would take the link's place.
    if (c_.GetFileAttributesW(completo.c_str()) != INVALID_FILE_ATTRIBUTES) throw naoCria(erro);
  } else {
    ::SetLastError(NO_ERROR);
    const DWORD tipo = c_.GetFileType(original.h());
    if (tipo != FILE_TYPE_DISK) throw naoCria(ErroDeTipo(tipo));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!c_.GetFileInformationByHandle(original.h(), &info)) throw naoCria(::GetLastError());
    // The system refuses to open a read-only file for writing, except where the attribute is only
    // emulated (a program running as root under a compatibility layer): refuse it the same way.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) throw naoCria(ERROR_ACCESS_DENIED);
    atributos = info.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (atributos == 0) atributos = FILE_ATTRIBUTE_NORMAL;
    // Through a symbolic link or a junction (and a link of the host system under a compatibility
    // layer, which shows no reparse point), the file it leads to is the one replaced.
    std::vector<wchar_t> buf(kMaiorCaminho);
    const DWORD n = c_.GetFinalPathNameByHandleW(original.h(), buf.data(), kMaiorCaminho,
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n > 0 && n < kMaiorCaminho) {
      alvo.assign(buf.data(), n);
    } else {
      const DWORD erro = n == 0 ? ::GetLastError() : ERROR_FILENAME_EXCED_RANGE;
      // Some systems cannot name a long path this way; a name that is no link is then replaced
      // as it stands.
      if (erro != ERROR_MORE_DATA) throw naoCria(erro);
      const DWORD doNome = c_.GetFileAttributesW(completo.c_str());
      if (doNome == INVALID_FILE_ATTRIBUTES || (doNome & FILE_ATTRIBUTE_REPARSE_POINT) != 0) throw naoCria(erro);
    }
  }

  const std::unique_ptr<char[]> buffer(new char[kBuffer]);
  const std::wstring pasta = Pasta(alvo);
  std::wstring nome;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int tentativa = 0; h == INVALID_HANDLE_VALUE && tentativa < 100; ++tentativa) {
    nome = NomeTemporario(pasta, Nome(alvo));
    h = c_.CreateFileW(nome.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (h == INVALID_HANDLE_VALUE) throw naoCria(::GetLastError());

  Temporario temporario(c_, std::move(nome), h);
  if (!EscreverTudo(c_, temporario.Arquivo().h(), conteudo, buffer.get())) throw EWriteError();
  if (!c_.FlushFileBuffers(temporario.Arquivo().h())) throw EWriteError();
  if (!temporario.Arquivo().Fechar()) throw EWriteError();
  // The hidden mark is only for the time of writing; the replace keeps the original's attributes,
  // and these are the same for the fallback.
  if (!c_.SetFileAttributesW(temporario.Nome(), atributos)) throw EWriteError();

  DWORD movimento = MOVEFILE_WRITE_THROUGH;
  if (original.Valida()) {
    // ReplaceFileW opens the original itself, so the exclusive hold ends right before it.
    original.Fechar();
    if (c_.ReplaceFileW(alvo.c_str(), temporario.Nome(), nullptr, 0, nullptr, nullptr)) {
      temporario.Entregue();
      return;
    }
    const DWORD erro = ::GetLastError();
    if (erro == ERROR_UNABLE_TO_MOVE_REPLACEMENT || erro == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // The original may be gone already, and then the new text is the only copy: it takes the
      // name now, or stays where it is should that fail too.
      if (c_.GetFileAttributesW(alvo.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
        temporario.Entregue();
        if (!c_.MoveFileExW(temporario.Nome(), alvo.c_str(), MOVEFILE_WRITE_THROUGH)) throw EWriteError();
        return;
      }
      throw EWriteError();
    }
    if (!SubstituirNaoServe(erro)) throw EWriteError();
    movimento |= MOVEFILE_REPLACE_EXISTING;
  }
  // A file that was missing is not replaced should another program create it meanwhile.
  if (!c_.MoveFileExW(temporario.Nome(), alvo.c_str(), movimento)) throw EWriteError();
  temporario.Entregue();
}

Sistema& SistemaPadrao() {
  static ChamadasWin32 reais;
  static SistemaWin32 sistema(reais);
  return sistema;
}

}  // namespace dravo
