#include "ArquivoDeLinhas.h"

#include <new>

#include "Excecoes.h"
#include "RegraC460.h"

namespace dravo {

ListaDeLinhas LerLinhas(const std::string& caminho, Sistema& sistema) {
  try {
    // The cut looks at every byte anyway: it tells whether one is NUL, and notes the lines that
    // begin like a C460 record, the only ones the correction run has to look at.
    ListaDeLinhas lista(sistema.LerArquivo(caminho), kPrefixoC460);
    if (lista.TemNul()) throw EArquivoNaoTexto(sistema.CaminhoCompleto(caminho));
    return lista;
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
