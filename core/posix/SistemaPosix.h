// The operating system seam on POSIX systems.
#pragma once

#include <string>

#include "Sistema.h"
#include "posix/ChamadasPosix.h"

namespace dravo {

// Sharing is approached with advisory locks (flock) on the open file, never waited for: shared
// while reading, exclusive while writing. Every system call goes through `chamadas`, which must
// outlive this object.
class SistemaPosix final : public Sistema {
 public:
  explicit SistemaPosix(ChamadasPosix& chamadas);

  Bloco LerArquivo(const std::string& caminho) override;
  void GravarArquivo(const std::string& caminho, Conteudo& conteudo) override;
  std::string CaminhoCompleto(const std::string& caminho) override;
  std::string TextoDoErro(int codigo) override;

 private:
  void GravarNoLugar(int fd, const struct stat& st, Conteudo& conteudo, char* buffer);

  ChamadasPosix& c_;
};

}  // namespace dravo
