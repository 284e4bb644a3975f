#include "CorrecaoC460.h"

#include <charconv>
#include <new>

#include "ArquivoDeLinhas.h"
#include "Excecoes.h"
#include "RegraC460.h"

namespace dravo {

void CorrigirArquivoC460(const std::string& caminho, const SaidaDeProgresso& saida, const BombaDeMensagens& bomba,
                         Sistema& sistema) {
  try {
    {
      ListaDeLinhas lista = LerLinhas(caminho, sistema);
      const std::int64_t n = lista.Contagem();

      std::string corrigida;
      char texto[48];  // "i/n-1"
      // A line that does not begin with the C460 prefix never qualifies: only the others are taken,
      // and the list knows them from when it was cut.
      for (std::int64_t i = lista.ProximaComPrefixo(0, kPrefixoC460); i < n;
           i = lista.ProximaComPrefixo(i + 1, kPrefixoC460)) {
        if (!CorrigirLinhaC460(lista.Linha(i), corrigida)) continue;
        lista.Substituir(i, corrigida);
        bomba();
        char* fim = std::to_chars(texto, texto + 23, i).ptr;
        *fim++ = '/';
        fim = std::to_chars(fim, texto + sizeof texto, n - 1).ptr;
        saida(std::string_view(texto, static_cast<std::size_t>(fim - texto)));
      }

      GravarLinhas(lista, caminho, sistema);
    }  // the list is released here, before the completion text
    saida("Terminado!");
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace dravo
