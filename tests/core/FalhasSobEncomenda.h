// Which call of a fault-injecting system layer is to fail: counts every call by name, notes it with
// the path it was given, and says when a chosen one fails and with which error. The POSIX and
// Win32 layers share it and set errno or the last error themselves.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dravo::teste {

template <typename Erro>
class FalhasSobEncomenda {
 public:
  // The `vez`-th call named `nome` (1 = the first) fails with `erro`.
  void FalharEm(const std::string& nome, Erro erro, int vez = 1) { falhas_[nome] = {vez, erro}; }
  // The `vez`-th call of any name (1 = the first) fails with `erro`.
  void FalharNaChamada(int vez, Erro erro) {
    vezGlobal_ = vez;
    erroGlobal_ = erro;
  }
  // Names of the calls made, in order, and beside each the path it was given ("" for none).
  std::vector<std::string> registro;
  std::vector<std::string> caminhos;

 protected:
  void LimparFalhas() {
    falhas_.clear();
    vezGlobal_ = 0;
    registro.clear();
    caminhos.clear();
    contagem_.clear();
  }

  // Notes the call; returns the error it is to fail with, or 0 when it is to go through.
  Erro Anotar(const char* nome, std::string caminho) {
    registro.emplace_back(nome);
    caminhos.push_back(std::move(caminho));
    const int n = ++contagem_[nome];
    Erro erro = 0;
    if (vezGlobal_ != 0 && static_cast<int>(registro.size()) == vezGlobal_) erro = erroGlobal_;
    auto f = falhas_.find(nome);
    if (f != falhas_.end() && f->second.vez == n) erro = f->second.erro;
    return erro;
  }

 private:
  struct Falhar {
    int vez;
    Erro erro;
  };

  std::map<std::string, Falhar> falhas_;
  std::map<std::string, int> contagem_;
  int vezGlobal_ = 0;
  Erro erroGlobal_ = 0;
};

}  // namespace dravo::teste
