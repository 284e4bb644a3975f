// One correction run as the robustness tests see it: how it ended (the error's class and message,
// or success) and every text it sent to the sink.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CorrecaoC460.h"
#include "Excecoes.h"
#include "Sistema.h"

namespace dravo::teste {

struct Resultado {
  std::string classe;  // "" when the run ended normally
  std::string mensagem;
  std::vector<std::string> textos;

  bool Ok() const { return classe.empty(); }
  bool Terminou() const { return !textos.empty() && textos.back() == "Terminado!"; }
};

inline std::string Classe(const Exception& e) {
  if (dynamic_cast<const EFOpenError*>(&e)) return "EFOpenError";
  if (dynamic_cast<const EFCreateError*>(&e)) return "EFCreateError";
  if (dynamic_cast<const EArquivoNaoTexto*>(&e)) return "EArquivoNaoTexto";
  if (dynamic_cast<const EWriteError*>(&e)) return "EWriteError";
  if (dynamic_cast<const EReadError*>(&e)) return "EReadError";
  if (dynamic_cast<const EStringListError*>(&e)) return "EStringListError";
  if (dynamic_cast<const EOutOfMemory*>(&e)) return "EOutOfMemory";
  return "Exception";
}

// Runs CorrigirArquivoC460 on `caminho`; `naBomba` runs inside every call of the message pump.
// Errors of other kinds than the core's are left to reach the test, which then fails.
template <typename Bomba = void (*)()>
Resultado Rodar(const std::string& caminho, Sistema& sistema, Bomba naBomba = [] {}) {
  Resultado r;
  r.textos.reserve(64);  // so that the sink itself asks for no memory in short runs
  try {
    CorrigirArquivoC460(
        caminho, [&r](std::string_view t) { r.textos.emplace_back(t); }, [&naBomba] { naBomba(); }, sistema);
  } catch (const Exception& e) {
    r.classe = Classe(e);
    r.mensagem = e.Message();
  }
  return r;
}

inline std::string MensagemDeAbertura(const std::string& caminho, std::string_view causa) {
  return "Cannot open file \"" + caminho + "\". " + std::string(causa);
}

inline std::string MensagemDeCriacao(const std::string& caminho, std::string_view causa) {
  return "Cannot create file \"" + caminho + "\". " + std::string(causa);
}

}  // namespace dravo::teste
