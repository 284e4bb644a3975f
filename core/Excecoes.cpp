/*
 * Builds each error class's message text once, at construction, and stores it in the base
 * Exception. Each subclass only supplies its fixed text, or formats a path, a cause or an index
 * into it.
 */
#include "Excecoes.h"

#include <utility>

namespace dravo {

namespace {

// Joins the parts with a closing quote, a full stop and a space between path and cause: ("Cannot
// open file \"", "a.txt", "x") gives Cannot open file "a.txt". x, and the reserve covers those
// four added bytes.
std::string MensagemDeArquivo(std::string_view inicio, std::string_view caminho, std::string_view causa) {
  std::string m;
  m.reserve(inicio.size() + caminho.size() + causa.size() + 4);
  m.append(inicio).append(caminho).append("\". ").append(causa);
  return m;
}

}  // namespace

Exception::Exception(std::string mensagem) : mensagem_(std::move(mensagem)) {}

EFOpenError::EFOpenError(std::string_view caminhoCompleto, std::string_view causa)
    : EFileStreamError(MensagemDeArquivo("Cannot open file \"", caminhoCompleto, causa)) {}

EFCreateError::EFCreateError(std::string_view caminhoCompleto, std::string_view causa)
    : EFileStreamError(MensagemDeArquivo("Cannot create file \"", caminhoCompleto, causa)) {}

EArquivoNaoTexto::EArquivoNaoTexto(std::string_view caminhoCompleto)
    : EFileStreamError("O arquivo \"" + std::string(caminhoCompleto) +
                       "\" não é um arquivo de texto (contém o byte 0) e não foi alterado.") {}

EWriteError::EWriteError() : EFilerError("Stream write error") {}

EReadError::EReadError() : EFilerError("Stream read error") {}

EStringListError::EStringListError(std::int64_t indice)
    : Exception("List index out of bounds (" + std::to_string(indice) + ")") {}

EOutOfMemory::EOutOfMemory() : EHeapException("Out of memory") {}

}  // namespace dravo
