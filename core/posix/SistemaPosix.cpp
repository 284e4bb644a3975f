#include "posix/SistemaPosix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "Excecoes.h"

namespace dravo {

namespace {

// Linux moves at most about 2 GiB in one read; larger files take several requests.
constexpr std::size_t kMaximoPorLeitura = std::size_t{1} << 30;
constexpr std::size_t kPedacosPorEscrita = 1024;
constexpr int kMaximoDeLinks = 40;
constexpr std::size_t kBuffer = std::size_t{1} << 20;      // gathers the small pieces of a write
constexpr std::size_t kPedacoLongo = std::size_t{64} << 10;  // pieces this long are written as they stand

// Closes a descriptor on every way out. Errors of close are the caller's business only where the
// data depends on it (the new file), so the destructor ignores them.
class Descritor {
 public:
  Descritor(ChamadasPosix& c, int fd) : c_(c), fd_(fd) {}
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  ~Descritor() {
    if (fd_ >= 0) c_.close(fd_);
  }
  int fd() const { return fd_; }
  int Soltar() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  ChamadasPosix& c_;
  int fd_;
};

// Removes the temporary file on every way out, unless it took the place of the original.
class Temporario {
 public:
  Temporario(ChamadasPosix& c, std::string nome) : c_(c), nome_(std::move(nome)) {}
  Temporario(const Temporario&) = delete;
  Temporario& operator=(const Temporario&) = delete;
  ~Temporario() {
    if (!entregue_) c_.unlink(nome_.c_str());
  }
  const char* Nome() const { return nome_.c_str(); }
  void Entregue() { entregue_ = true; }

 private:
  ChamadasPosix& c_;
  std::string nome_;
  bool entregue_ = false;
};

// Why a file that is not a regular one cannot be used, as the system would put it.
int ErroDeTipo(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return ESPIPE;
  return ENODEV;
}

// A file system without locks does not stop the work; any other failure, above all another
// program's conflicting lock, does.
bool TravaFalhou(int erro) {
  return erro != ENOLCK && erro != EINVAL && erro != EOPNOTSUPP && erro != ENOSYS;
}

std::string Pasta(const std::string& caminho) {
  const std::size_t barra = caminho.rfind('/');
  if (barra == std::string::npos) return ".";
  if (barra == 0) return "/";
  return caminho.substr(0, barra);
}

std::string Nome(const std::string& caminho) {
  const std::size_t barra = caminho.rfind('/');
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

std::string NomeTemporario(const std::string& pasta, const std::string& nome) {
  static std::atomic<unsigned> contador{0};
  struct timespec t {};
  clock_gettime(CLOCK_REALTIME, &t);
  unsigned long long x = (static_cast<unsigned long long>(t.tv_nsec) << 20) ^
                         (static_cast<unsigned long long>(getpid()) << 8) ^ contador.fetch_add(1) ^
                         static_cast<unsigned long long>(t.tv_sec);
  static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string sufixo(6, 'x');
  for (char& ch : sufixo) {
    ch = kLetras[x % 36];
    x /= 36;
  }
  // Short enough for any name the folder holds; the dot keeps it out of plain listings.
  return pasta + "/." + nome.substr(0, 200) + ".dravo-" + sufixo;
}

}  // namespace

SistemaPosix::SistemaPosix(ChamadasPosix& chamadas) : c_(chamadas) {}

std::string SistemaPosix::TextoDoErro(int codigo) {
  std::string texto = std::strerror(codigo);
  while (!texto.empty() && (static_cast<unsigned char>(texto.back()) < 0x21 || texto.back() == '.')) {
    texto.pop_back();
  }
  return texto;
}

std::string SistemaPosix::CaminhoCompleto(const std::string& caminho) {
  std::string absoluto;
  if (caminho.empty() || caminho[0] != '/') {
    std::vector<char> buf(4096);
    while (c_.getcwd(buf.data(), buf.size()) == nullptr) {
      if (errno != ERANGE) return caminho;
      buf.resize(buf.size() * 2);
    }
    absoluto = buf.data();
    absoluto += '/';
  }
  absoluto += caminho;

  std::vector<std::string_view> partes;
  std::string_view resto = absoluto;
  while (!resto.empty()) {
    const std::size_t barra = resto.find('/');
    const std::string_view parte = resto.substr(0, barra);
    resto = barra == std::string_view::npos ? std::string_view() : resto.substr(barra + 1);
    if (parte.empty() || parte == ".") continue;
    if (parte == "..") {
      if (!partes.empty()) partes.pop_back();
      continue;
    }
    partes.push_back(parte);
  }
  std::string dobrado;
  for (std::string_view p : partes) dobrado.append("/").append(p);
  return dobrado.empty() ? "/" : dobrado;
}

Bloco SistemaPosix::LerArquivo(const std::string& caminho) {
  auto falha = [&](int erro) -> EFOpenError { return EFOpenError(CaminhoCompleto(caminho), TextoDoErro(erro)); };

  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  Descritor fd(c_, c_.open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0));
  if (fd.fd() < 0) throw falha(errno);
  struct stat st {};
  if (c_.fstat(fd.fd(), &st) != 0) throw falha(errno);
  if (!S_ISREG(st.st_mode)) throw falha(ErroDeTipo(st));
  if (c_.flock(fd.fd(), LOCK_SH | LOCK_NB) != 0 && TravaFalhou(errno)) throw falha(errno);

  const auto tamanho = static_cast<std::uint64_t>(st.st_size);
  if (tamanho >= (std::uint64_t{1} << 40) || tamanho > std::numeric_limits<std::size_t>::max() / 2) {
    throw EOutOfMemory();
  }
  Bloco bloco = NovoBloco(static_cast<std::size_t>(tamanho));

  std::size_t lidos = 0;
  while (lidos < bloco.tamanho) {
    const std::size_t pedido = std::min(bloco.tamanho - lidos, kMaximoPorLeitura);
    const ssize_t r = c_.read(fd.fd(), bloco.dados.get() + lidos, pedido);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) throw EReadError();  // failed, or the file shrank while being read
    lidos += static_cast<std::size_t>(r);
  }
  for (;;) {  // one more byte means the file grew while being read
    char extra;
    const ssize_t r = c_.read(fd.fd(), &extra, 1);
    if (r < 0 && errno == EINTR) continue;
    if (r != 0) throw EReadError();
    break;
  }
  return bloco;
}

namespace {

// Writes `iov` whole, retrying on short writes and interruptions. Returns 0 or the errno.
int EscreverVetor(ChamadasPosix& c, int fd, struct iovec* iov, int quantos) {
  while (quantos > 0) {
    const ssize_t w = c.writev(fd, iov, quantos);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    if (w == 0) return EIO;
    auto feito = static_cast<std::size_t>(w);
    while (quantos > 0 && feito >= iov->iov_len) {
      feito -= iov->iov_len;
      ++iov;
      --quantos;
    }
    if (quantos > 0) {
      iov->iov_base = static_cast<char*>(iov->iov_base) + feito;
      iov->iov_len -= feito;
    }
  }
  return 0;
}

// Writes every piece of `conteudo` at the descriptor's current position. Small pieces (a rewritten
// line and its CR LF) are gathered in a buffer first: the kernel's cost per piece would otherwise
// outweigh the copy. Long runs go straight from where they stand. Returns 0 or the errno.
int EscreverTudo(ChamadasPosix& c, int fd, Conteudo& conteudo, char* buffer) {
  std::size_t usado = 0;
  std::string_view pedacos[kPedacosPorEscrita];
  conteudo.Reiniciar();

  auto escrever = [&](std::string_view longo) {
    struct iovec iov[2];
    int n = 0;
    if (usado != 0) iov[n++] = {buffer, usado};
    if (!longo.empty()) iov[n++] = {const_cast<char*>(longo.data()), longo.size()};
    usado = 0;
    return EscreverVetor(c, fd, iov, n);
  };

  while (const std::size_t n = conteudo.Proximos(pedacos, kPedacosPorEscrita)) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view p = pedacos[i];
      if (p.size() >= kPedacoLongo || usado + p.size() > kBuffer) {
        if (p.size() >= kPedacoLongo) {
          if (const int erro = escrever(p)) return erro;
          continue;
        }
        if (const int erro = escrever({})) return erro;
      }
      std::memcpy(buffer + usado, p.data(), p.size());
      usado += p.size();
    }
  }
  return usado != 0 ? escrever({}) : 0;
}

// Reads one list or value of extended attributes whole, growing `buf` while it is too small.
// Returns its length, or -1 and errno.
template <typename Ler>
ssize_t LerTudo(std::vector<char>& buf, Ler ler) {
  for (;;) {
    ssize_t n = ler(nullptr, 0);
    if (n <= 0) return n;
    buf.resize(static_cast<std::size_t>(n) + 1);
    n = ler(buf.data(), buf.size());
    if (n >= 0 || errno != ERANGE) return n;  // ERANGE: it grew in between
  }
}

// Gives the new file the original's extended attributes: its access control lists and security
// labels live there. A file system without them is no error. Returns 0 or the errno.
int CopiarAtributosEstendidos(ChamadasPosix& c, int de, int para) {
  std::vector<char> nomes;
  const ssize_t n = LerTudo(nomes, [&](char* b, std::size_t t) { return c.flistxattr(de, b, t); });
  if (n < 0) return errno == ENOTSUP ? 0 : errno;
  std::vector<char> valor;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); i += std::strlen(nomes.data() + i) + 1) {
    const char* nome = nomes.data() + i;
    const ssize_t v = LerTudo(valor, [&](char* b, std::size_t t) { return c.fgetxattr(de, nome, b, t); });
    if (v < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return errno;
    }
    if (c.fsetxattr(para, nome, valor.data(), static_cast<std::size_t>(v), 0) != 0 && errno != ENOTSUP) return errno;
  }
  return 0;
}

}  // namespace

void SistemaPosix::GravarArquivo(const std::string& caminho, Conteudo& conteudo) {
  auto naoCria = [&](int erro) -> EFCreateError { return EFCreateError(CaminhoCompleto(caminho), TextoDoErro(erro)); };

  // A symbolic link stays; the file it leads to is the one replaced.
  std::string alvo = caminho;
  for (int saltos = 0;; ++saltos) {
    struct stat ls {};
    if (c_.lstat(alvo.c_str(), &ls) != 0) {
      if (errno == ENOENT) break;  // a missing file is created
      throw naoCria(errno);
    }
    if (!S_ISLNK(ls.st_mode)) break;
    if (saltos == kMaximoDeLinks) throw naoCria(ELOOP);
    std::vector<char> buf(static_cast<std::size_t>(ls.st_size > 0 ? ls.st_size : 255) + 1);
    const ssize_t r = c_.readlink(alvo.c_str(), buf.data(), buf.size());
    if (r < 0) throw naoCria(errno);
    std::string destino(buf.data(), static_cast<std::size_t>(r));
    alvo = (destino.empty() || destino[0] == '/') ? destino : Pasta(alvo) + "/" + destino;
  }

  // The file itself must be writable, not only its folder; holding it open also holds the lock.
  Descritor existente(c_, c_.open(alvo.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0));
  struct stat st {};
  if (existente.fd() < 0) {
    if (errno != ENOENT) throw naoCria(errno);
  } else {
    if (c_.fstat(existente.fd(), &st) != 0) throw naoCria(errno);
    if (!S_ISREG(st.st_mode)) throw naoCria(ErroDeTipo(st));
    if (c_.flock(existente.fd(), LOCK_EX | LOCK_NB) != 0 && TravaFalhou(errno)) throw naoCria(errno);
  }

  const std::unique_ptr<char[]> buffer(new char[kBuffer]);
  const std::string pasta = Pasta(alvo);
  std::string nome;
  int fdTemporario = -1;
  for (int tentativa = 0; fdTemporario < 0 && tentativa < 100; ++tentativa) {
    nome = NomeTemporario(pasta, Nome(alvo));
    fdTemporario = c_.open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fdTemporario < 0 && errno != EEXIST) break;
  }
  if (fdTemporario < 0) {
    const int erro = errno;
    if ((erro == EACCES || erro == EPERM) && existente.fd() >= 0) {
      GravarNoLugar(existente.fd(), st, conteudo, buffer.get());
      return;
    }
    throw naoCria(erro);
  }

  Temporario temporario(c_, std::move(nome));
  Descritor novo(c_, fdTemporario);  // closed before the temporary file is removed
  if (EscreverTudo(c_, novo.fd(), conteudo, buffer.get()) != 0) throw EWriteError();
  if (c_.fsync(novo.fd()) != 0) throw EWriteError();
  if (existente.fd() >= 0) {
    // Owner and group first: changing them clears the set-user-ID and set-group-ID bits.
    if (c_.fchown(novo.fd(), st.st_uid, st.st_gid) != 0 && errno != EPERM) throw EWriteError();
    if (c_.fchmod(novo.fd(), st.st_mode & 07777) != 0) throw EWriteError();
    // After the mode: an access control list set before it would have its mask changed.
    if (CopiarAtributosEstendidos(c_, existente.fd(), novo.fd()) != 0) throw EWriteError();
  } else {
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    if (c_.fchmod(novo.fd(), 0666 & ~mascara) != 0) throw EWriteError();
  }
  if (c_.close(novo.Soltar()) != 0) throw EWriteError();
  if (c_.rename(temporario.Nome(), alvo.c_str()) != 0) throw EWriteError();
  temporario.Entregue();

  // The new name is only durable once the folder is flushed too.
  Descritor dir(c_, c_.open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (dir.fd() < 0) throw EWriteError();
  if (c_.fsync(dir.fd()) != 0 && errno != EINVAL) throw EWriteError();
}

void SistemaPosix::GravarNoLugar(int fd, const struct stat& st, Conteudo& conteudo, char* buffer) {
  // The folder takes no new file, so the file is overwritten where it stands; its final size is
  // reserved first, so that a full disk is reported before the first byte changes.
  const std::uint64_t total = conteudo.Tamanho();
  const auto original = static_cast<std::uint64_t>(st.st_size);
  if (total > original && c_.fallocate(fd, 0, static_cast<off_t>(total)) != 0) {
    c_.ftruncate(fd, st.st_size);
    throw EWriteError();
  }
  if (EscreverTudo(c_, fd, conteudo, buffer) != 0) {
    // When the very first write fails nothing has changed yet but the reserved size: give it back.
    if (total > original) c_.ftruncate(fd, st.st_size);
    throw EWriteError();
  }
  if (c_.ftruncate(fd, static_cast<off_t>(total)) != 0) throw EWriteError();
  if (c_.fsync(fd) != 0) throw EWriteError();
}

Sistema& SistemaPadrao() {
  static ChamadasPosix reais;
  static SistemaPosix sistema(reais);
  return sistema;
}

}  // namespace dravo
