// System calls that fail on demand: counts every call by name and makes a chosen one fail with a
// chosen errno, leaving all others to the real system.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "posix/ChamadasPosix.h"

namespace dravo::teste {

class ChamadasComFalha : public ChamadasPosix {
 public:
  // The `vez`-th call named `nome` (1 = the first) fails with `erro`.
  void FalharEm(const std::string& nome, int erro, int vez = 1) { falhas_[nome] = {vez, erro}; }
  // The `vez`-th call of any name (1 = the first) fails with `erro`.
  void FalharNaChamada(int vez, int erro) {
    vezGlobal_ = vez;
    erroGlobal_ = erro;
  }
  void Limpar() {
    falhas_.clear();
    vezGlobal_ = 0;
    registro.clear();
    contagem_.clear();
  }
  // Names of the calls made, in order.
  std::vector<std::string> registro;

  int open(const char* c, int f, mode_t m) override { return Falha("open") ? -1 : ChamadasPosix::open(c, f, m); }
  int fstat(int fd, struct stat* st) override { return Falha("fstat") ? -1 : ChamadasPosix::fstat(fd, st); }
  int lstat(const char* c, struct stat* st) override { return Falha("lstat") ? -1 : ChamadasPosix::lstat(c, st); }
  ssize_t readlink(const char* c, char* b, std::size_t t) override {
    return Falha("readlink") ? -1 : ChamadasPosix::readlink(c, b, t);
  }
  ssize_t read(int fd, void* b, std::size_t t) override { return Falha("read") ? -1 : ChamadasPosix::read(fd, b, t); }
  ssize_t writev(int fd, const struct iovec* v, int n) override {
    return Falha("writev") ? -1 : ChamadasPosix::writev(fd, v, n);
  }
  int flock(int fd, int op) override { return Falha("flock") ? -1 : ChamadasPosix::flock(fd, op); }
  int fsync(int fd) override { return Falha("fsync") ? -1 : ChamadasPosix::fsync(fd); }
  int fchmod(int fd, mode_t m) override { return Falha("fchmod") ? -1 : ChamadasPosix::fchmod(fd, m); }
  int fchown(int fd, uid_t u, gid_t g) override { return Falha("fchown") ? -1 : ChamadasPosix::fchown(fd, u, g); }
  int fallocate(int fd, off_t o, off_t t) override {
    return Falha("fallocate") ? -1 : ChamadasPosix::fallocate(fd, o, t);
  }
  int ftruncate(int fd, off_t t) override { return Falha("ftruncate") ? -1 : ChamadasPosix::ftruncate(fd, t); }
  int rename(const char* a, const char* b) override { return Falha("rename") ? -1 : ChamadasPosix::rename(a, b); }
  int unlink(const char* c) override { return Falha("unlink") ? -1 : ChamadasPosix::unlink(c); }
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
  struct Falhar {
    int vez;
    int erro;
  };

  bool Falha(const char* nome) {
    registro.emplace_back(nome);
    const int n = ++contagem_[nome];
    int erro = 0;
    if (vezGlobal_ != 0 && static_cast<int>(registro.size()) == vezGlobal_) erro = erroGlobal_;
    auto f = falhas_.find(nome);
    if (f != falhas_.end() && f->second.vez == n) erro = f->second.erro;
    if (erro == 0) return false;
    errno = erro;
    return true;
  }

  std::map<std::string, Falhar> falhas_;
  std::map<std::string, int> contagem_;
  int vezGlobal_ = 0;
  int erroGlobal_ = 0;
};

}  // namespace dravo::teste
