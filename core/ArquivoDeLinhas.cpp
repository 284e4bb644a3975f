/*
 * Loads a file through a Sistema into a ListaDeLinhas, optionally handing the list a mark and a
 * rewrite, and writes a list back through the same Sistema as one text. A file holding a NUL byte
 * is refused as not text, and running out of memory in either direction becomes EOutOfMemory.
 */
#include "ArquivoDeLinhas.h"

#include <new>

#include "Excecoes.h"

namespace dravo {

namespace {

// The cut looks at every byte anyway, and tells whether one is NUL.
template <typename... Corte>
ListaDeLinhas Ler(const std::string& caminho, Sistema& sistema, Corte... corte) {
  try {
    ListaDeLinhas lista(sistema.LerArquivo(caminho), corte...);
    // The error names the full path from the Sistema, not the path as given.
    if (lista.TemNul()) throw EArquivoNaoTexto(sistema.CaminhoCompleto(caminho));
    return lista;
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace

ListaDeLinhas LerLinhas(const std::string& caminho, Sistema& sistema) { return Ler(caminho, sistema); }

ListaDeLinhas LerLinhas(const std::string& caminho, Sistema& sistema, std::string_view marca,
                        ListaDeLinhas::Reescrita reescrever) {
  return Ler(caminho, sistema, marca, reescrever);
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
