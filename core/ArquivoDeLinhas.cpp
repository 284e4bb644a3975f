#include "ArquivoDeLinhas.h"

#include <cstring>
#include <new>

#include "Excecoes.h"

namespace dravo {

ListaDeLinhas LerLinhas(const std::string& caminho, Sistema& sistema) {
  try {
    Bloco bloco = sistema.LerArquivo(caminho);
    if (bloco.tamanho != 0 && std::memchr(bloco.dados.get(), '\0', bloco.tamanho) != nullptr) {
      throw EArquivoNaoTexto(sistema.CaminhoCompleto(caminho));
    }
    return ListaDeLinhas(std::move(bloco));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

void GravarLinhas(const ListaDeLinhas& lista, const std::string& caminho, Sistema& sistema) {
  try {
    ListaDeLinhas::Texto texto(lista);
    sistema.GravarArquivo(caminho, texto);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace dravo
