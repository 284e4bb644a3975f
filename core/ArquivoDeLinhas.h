// Moving a text file between the disk and a line list.
#pragma once

#include <string>
#include <string_view>

#include "ListaDeLinhas.h"
#include "Sistema.h"

namespace dravo {

// Reads the file at `caminho` into a new line list; the caller owns it. Raises EFOpenError,
// EReadError, EArquivoNaoTexto (the file holds a NUL byte), EOutOfMemory.
ListaDeLinhas LerLinhas(const std::string& caminho, Sistema& sistema = SistemaPadrao());
// The same, with every line that begins with `marca` handed to `reescrever` while the block is cut
// (see ListaDeLinhas).
ListaDeLinhas LerLinhas(const std::string& caminho, Sistema& sistema, std::string_view marca,
                        ListaDeLinhas::Reescrita reescrever);

// Makes the file at `caminho` hold the text form of `lista` (every line followed by CR LF), safely:
// on any error the file is left as it was. Raises EFCreateError, EWriteError, EOutOfMemory.
void GravarLinhas(const ListaDeLinhas& lista, const std::string& caminho,
                  Sistema& sistema = SistemaPadrao());

}  // namespace dravo
