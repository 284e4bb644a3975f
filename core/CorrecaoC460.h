// The correction run: the whole work of the command "Corrigir CPF C460" once a file is chosen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Sistema.h"

namespace dravo {

// Receives whole status texts; each one replaces the one shown before.
using SaidaDeProgresso = std::function<void(std::string_view texto)>;
// Lets the user interface handle every pending message; returns when none is left. Must not throw.
using BombaDeMensagens = std::function<void()>;

// Reads the file at `caminho`, rewrites every line that CorrigirLinhaC460 selects and writes the
// list back to the same path, also when no line changed. After each rewritten line i of n: the
// pump is called, then "i/n-1" is sent. "Terminado!" is sent once the file has been written.
// Catches nothing: the errors of LerLinhas and GravarLinhas pass on unchanged, the list is
// released on every way out, and "Terminado!" is then not sent.
void CorrigirArquivoC460(const std::string& caminho, const SaidaDeProgresso& saida,
                         const BombaDeMensagens& bomba, Sistema& sistema = SistemaPadrao());

}  // namespace dravo
