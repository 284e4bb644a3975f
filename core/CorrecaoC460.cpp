#include "CorrecaoC460.h"

#include <charconv>
#include <cstring>
#include <new>

#include "ArquivoDeLinhas.h"
#include "Excecoes.h"
#include "RegraC460.h"

namespace dravo {

void CorrigirArquivoC460(const std::string& caminho, const SaidaDeProgresso& saida, const BombaDeMensagens& bomba,
                         Sistema& sistema) {
  try {
    {
      // Every line is rewritten as the rule says while the file is cut into lines, when its bytes
      // are at hand; what is left to the walk is what the user sees of each rewritten line.
      ListaDeLinhas lista = LerLinhas(caminho, sistema, kPrefixoC460, CorrigirLinhaC460Em);
      const std::int64_t n = lista.Contagem();

      // "i/n-1": the part from "/" on is the same for every line, so it is written once.
      char ultima[24];
      ultima[0] = '/';
      const std::size_t tamanhoDaUltima =
          static_cast<std::size_t>(std::to_chars(ultima + 1, ultima + sizeof ultima, n - 1).ptr - ultima);
      char texto[48];
      lista.ParaCadaReescrita([&](std::int64_t i) {
        bomba();
        char* const fim = std::to_chars(texto, texto + 24, i).ptr;
        std::memcpy(fim, ultima, tamanhoDaUltima);
        saida(std::string_view(texto, static_cast<std::size_t>(fim - texto) + tamanhoDaUltima));
      });

      GravarLinhas(lista, caminho, sistema);
    }  // the list is released here, before the completion text
    saida("Terminado!");
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace dravo
