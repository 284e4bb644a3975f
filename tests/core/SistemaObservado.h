// The system seam of this platform over fault-injecting calls, noting where in the list of calls
// the writing begins, so that a fault campaign can tell each call to belong to the reading or the
// writing of the file.
#pragma once

#include <cstddef>
#include <string>

#include "Sistema.h"

namespace dravo::teste {

template <typename SistemaReal, typename Chamadas>
class SistemaObservado final : public Sistema {
 public:
  explicit SistemaObservado(Chamadas& chamadas) : chamadas_(chamadas), real_(chamadas) {}
  Bloco LerArquivo(const std::string& caminho) override { return real_.LerArquivo(caminho); }
  void GravarArquivo(const std::string& caminho, Conteudo& conteudo) override {
    inicioDaGravacao = chamadas_.registro.size();
    real_.GravarArquivo(caminho, conteudo);
  }
  std::string CaminhoCompleto(const std::string& caminho) override { return real_.CaminhoCompleto(caminho); }
  std::string TextoDoErro(int codigo) override { return real_.TextoDoErro(codigo); }

  std::size_t inicioDaGravacao = 0;

 private:
  Chamadas& chamadas_;
  SistemaReal real_;
};

}  // namespace dravo::teste
