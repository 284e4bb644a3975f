// Work done in a child process: holding a lock as another program would, or running as a user
// whom the permission bits bind (root is not bound by them).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "Execucao.h"

namespace dravo::teste {

// The user the permission tests run as when the tests run as root.
constexpr uid_t kNinguem = 65534;

// Holds an flock on a file from a child process for as long as the object lives.
class TravaDeOutroProcesso {
 public:
  TravaDeOutroProcesso(const std::string& caminho, int operacao) {
    int pronto[2];
    if (::pipe(pronto) != 0 || ::pipe(fim_) != 0) return;
    filho_ = ::fork();
    if (filho_ == 0) {
      ::close(pronto[0]);
      ::close(fim_[1]);
      const int fd = ::open(caminho.c_str(), O_RDONLY);
      const char ok = (fd >= 0 && ::flock(fd, operacao) == 0) ? '1' : '0';
      (void)!::write(pronto[1], &ok, 1);
      char c;
      (void)!::read(fim_[0], &c, 1);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(fim_[0]);
    char ok = '0';
    travado_ = ::read(pronto[0], &ok, 1) == 1 && ok == '1';
    ::close(pronto[0]);
  }
  ~TravaDeOutroProcesso() {
    ::close(fim_[1]);
    if (filho_ > 0) ::waitpid(filho_, nullptr, 0);
  }
  TravaDeOutroProcesso(const TravaDeOutroProcesso&) = delete;
  TravaDeOutroProcesso& operator=(const TravaDeOutroProcesso&) = delete;

  bool Travado() const { return travado_; }

 private:
  pid_t filho_ = -1;
  int fim_[2] = {-1, -1};
  bool travado_ = false;
};

// Runs `rodar` in a child process, as kNinguem when this process is root, and gives back its
// result. A child that cannot change user or dies reports class "child failed".
inline Resultado ComoOutroUsuario(const std::function<Resultado()>& rodar) {
  int canal[2];
  if (::pipe(canal) != 0) return {"child failed", "pipe", {}};
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::close(canal[0]);
    Resultado r{"child failed", "setuid", {}};
    if (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(kNinguem) == 0 && ::setuid(kNinguem) == 0)) {
      r = rodar();
    }
    // Fields separated by NUL bytes, which none of them holds.
    std::string s = r.classe + '\0' + r.mensagem;
    for (const std::string& t : r.textos) s += '\0' + t;
    for (std::size_t feito = 0; feito < s.size();) {
      const ssize_t w = ::write(canal[1], s.data() + feito, s.size() - feito);
      if (w <= 0) break;
      feito += static_cast<std::size_t>(w);
    }
    ::_exit(0);
  }
  ::close(canal[1]);
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = ::read(canal[0], buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  ::close(canal[0]);
  int estado = 0;
  ::waitpid(filho, &estado, 0);
  if (!WIFEXITED(estado) || s.empty()) return {"child failed", "exit status " + std::to_string(estado), {}};
  std::vector<std::string> campos;
  for (std::size_t p = 0;;) {
    const std::size_t q = s.find('\0', p);
    campos.push_back(s.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  Resultado r{campos[0], campos.size() > 1 ? campos[1] : "", {}};
  for (std::size_t i = 2; i < campos.size(); ++i) r.textos.push_back(campos[i]);
  return r;
}

}  // namespace dravo::teste
