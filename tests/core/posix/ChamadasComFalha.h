// System calls that fail on demand: counts every call by name and makes a chosen one fail with a
// chosen errno, leaving all others to the real system.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <vector>

#include "FalhasSobEncomenda.h"
#include "posix/ChamadasPosix.h"

namespace dravo::teste {

class ChamadasComFalha : public ChamadasPosix, public FalhasSobEncomenda<int> {
 public:
  // Every open that would create a file fails with `erro`, as in a folder that takes no new file.
  void RecusarArquivosNovos(int erro) { erroAoCriar_ = erro; }
  // Each read and each write moves at most `bytes` bytes (0: no limit), as the system may.
  void LimitarTransferencia(std::size_t bytes) { limite_ = bytes; }
  void Limpar() {
    LimparFalhas();
    erroAoCriar_ = 0;
    limite_ = 0;
  }

  int open(const char* c, int f, mode_t m) override {
    if (Falha("open", c)) return -1;
    if ((f & O_CREAT) != 0 && erroAoCriar_ != 0) {
      errno = erroAoCriar_;
      return -1;
    }
    return ChamadasPosix::open(c, f, m);
  }
  int fstat(int fd, struct stat* st) override { return Falha("fstat") ? -1 : ChamadasPosix::fstat(fd, st); }
  int lstat(const char* c, struct stat* st) override { return Falha("lstat", c) ? -1 : ChamadasPosix::lstat(c, st); }
  ssize_t readlink(const char* c, char* b, std::size_t t) override {
    return Falha("readlink", c) ? -1 : ChamadasPosix::readlink(c, b, t);
  }
  ssize_t read(int fd, void* b, std::size_t t) override {
    if (Falha("read")) return -1;
    return ChamadasPosix::read(fd, b, limite_ != 0 && t > limite_ ? limite_ : t);
  }
  ssize_t writev(int fd, const struct iovec* v, int n) override {
    if (Falha("writev")) return -1;
    if (limite_ == 0) return ChamadasPosix::writev(fd, v, n);
    std::vector<struct iovec> curto;
    for (std::size_t resta = limite_; n > 0 && resta > 0; ++v, --n) {
      curto.push_back(*v);
      if (curto.back().iov_len > resta) curto.back().iov_len = resta;
      resta -= curto.back().iov_len;
    }
    return ChamadasPosix::writev(fd, curto.data(), static_cast<int>(curto.size()));
  }
  int flock(int fd, int op) override { return Falha("flock") ? -1 : ChamadasPosix::flock(fd, op); }
  int fsync(int fd) override { return Falha("fsync") ? -1 : ChamadasPosix::fsync(fd); }
  int fchmod(int fd, mode_t m) override { return Falha("fchmod") ? -1 : ChamadasPosix::fchmod(fd, m); }
  int fchown(int fd, uid_t u, gid_t g) override { return Falha("fchown") ? -1 : ChamadasPosix::fchown(fd, u, g); }
  int fallocate(int fd, off_t o, off_t t) override {
    return Falha("fallocate") ? -1 : ChamadasPosix::fallocate(fd, o, t);
  }
  int ftruncate(int fd, off_t t) override { return Falha("ftruncate") ? -1 : ChamadasPosix::ftruncate(fd, t); }
  ssize_t flistxattr(int fd, char* n, std::size_t t) override {
    return Falha("flistxattr") ? -1 : ChamadasPosix::flistxattr(fd, n, t);
  }
  ssize_t fgetxattr(int fd, const char* n, void* v, std::size_t t) override {
    return Falha("fgetxattr") ? -1 : ChamadasPosix::fgetxattr(fd, n, v, t);
  }
  int fsetxattr(int fd, const char* n, const void* v, std::size_t t, int f) override {
    return Falha("fsetxattr") ? -1 : ChamadasPosix::fsetxattr(fd, n, v, t, f);
  }
  int rename(const char* a, const char* b) override { return Falha("rename", b) ? -1 : ChamadasPosix::rename(a, b); }
  int unlink(const char* c) override { return Falha("unlink", c) ? -1 : ChamadasPosix::unlink(c); }
  int close(int fd) override {
    // A failed close still releases the descriptor, as on Linux.
    if (Falha("close")) {
      ChamadasPosix::close(fd);
      return -1;
    }
    return ChamadasPosix::close(fd);
  }
  char* getcwd(char* b, std::size_t t) override { return Falha("getcwd") ? nullptr : ChamadasPosix::getcwd(b, t); }

 private:
  bool Falha(const char* nome, const char* caminho = "") {
    const int erro = Anotar(nome, caminho);
    if (erro == 0) return false;
    errno = erro;
    return true;
  }

  int erroAoCriar_ = 0;
  std::size_t limite_ = 0;
};

}  // namespace dravo::teste
