// The system calls that SistemaPosix makes, one virtual function each with the POSIX meaning
// (-1 and errno on failure). The real ones by default; a test replaces single calls to make them
// fail on demand.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>

namespace dravo {

class ChamadasPosix {
 public:
  virtual ~ChamadasPosix() = default;

  virtual int open(const char* caminho, int flags, mode_t modo);
  virtual int fstat(int fd, struct stat* st);
  virtual int lstat(const char* caminho, struct stat* st);
  virtual ssize_t readlink(const char* caminho, char* buf, std::size_t tamanho);
  virtual ssize_t read(int fd, void* buf, std::size_t tamanho);
  virtual ssize_t writev(int fd, const struct iovec* iov, int quantos);
  virtual int flock(int fd, int operacao);
  virtual int fsync(int fd);
  virtual int fchmod(int fd, mode_t modo);
  virtual int fchown(int fd, uid_t dono, gid_t grupo);
  // Like posix_fallocate, but -1 and errno on failure.
  virtual int fallocate(int fd, off_t offset, off_t tamanho);
  virtual int ftruncate(int fd, off_t tamanho);
  virtual ssize_t flistxattr(int fd, char* nomes, std::size_t tamanho);
  virtual ssize_t fgetxattr(int fd, const char* nome, void* valor, std::size_t tamanho);
  virtual int fsetxattr(int fd, const char* nome, const void* valor, std::size_t tamanho, int flags);
  virtual int rename(const char* de, const char* para);
  virtual int unlink(const char* caminho);
  virtual int close(int fd);
  virtual char* getcwd(char* buf, std::size_t tamanho);
};

}  // namespace dravo
