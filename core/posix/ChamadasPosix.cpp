/*
 * Forwards each system call to the platform function of the same name, passing the arguments
 * unchanged and returning its result, so callers see -1 and errno on failure. The one exception is
 * fallocate, which calls posix_fallocate and turns its returned error code into the same -1 and
 * errno form.
 */
#include "posix/ChamadasPosix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace dravo {

int ChamadasPosix::open(const char* caminho, int flags, mode_t modo) { return ::open(caminho, flags, modo); }
int ChamadasPosix::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int ChamadasPosix::lstat(const char* caminho, struct stat* st) { return ::lstat(caminho, st); }
ssize_t ChamadasPosix::readlink(const char* caminho, char* buf, std::size_t tamanho) {
  return ::readlink(caminho, buf, tamanho);
}
ssize_t ChamadasPosix::read(int fd, void* buf, std::size_t tamanho) { return ::read(fd, buf, tamanho); }
ssize_t ChamadasPosix::writev(int fd, const struct iovec* iov, int quantos) { return ::writev(fd, iov, quantos); }
int ChamadasPosix::flock(int fd, int operacao) { return ::flock(fd, operacao); }
int ChamadasPosix::fsync(int fd) { return ::fsync(fd); }
int ChamadasPosix::fchmod(int fd, mode_t modo) { return ::fchmod(fd, modo); }
int ChamadasPosix::fchown(int fd, uid_t dono, gid_t grupo) { return ::fchown(fd, dono, grupo); }
int ChamadasPosix::fallocate(int fd, off_t offset, off_t tamanho) {
  // posix_fallocate reports failure by returning the error number and does not set errno. A full
  // disk, for example, returns ENOSPC, which becomes errno ENOSPC and a result of -1.
  const int erro = ::posix_fallocate(fd, offset, tamanho);
  if (erro == 0) return 0;
  errno = erro;
  return -1;
}
int ChamadasPosix::ftruncate(int fd, off_t tamanho) { return ::ftruncate(fd, tamanho); }
ssize_t ChamadasPosix::flistxattr(int fd, char* nomes, std::size_t tamanho) { return ::flistxattr(fd, nomes, tamanho); }
ssize_t ChamadasPosix::fgetxattr(int fd, const char* nome, void* valor, std::size_t tamanho) {
  return ::fgetxattr(fd, nome, valor, tamanho);
}
int ChamadasPosix::fsetxattr(int fd, const char* nome, const void* valor, std::size_t tamanho, int flags) {
  return ::fsetxattr(fd, nome, valor, tamanho, flags);
}
int ChamadasPosix::rename(const char* de, const char* para) { return ::rename(de, para); }
int ChamadasPosix::unlink(const char* caminho) { return ::unlink(caminho); }
int ChamadasPosix::close(int fd) { return ::close(fd); }
// Returns nullptr with errno ERANGE when the buffer is too small, which lets callers grow the
// buffer and try again.
char* ChamadasPosix::getcwd(char* buf, std::size_t tamanho) { return ::getcwd(buf, tamanho); }

}  // namespace dravo
