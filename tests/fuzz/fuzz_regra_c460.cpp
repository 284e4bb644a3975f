// The C460 rule against a model built another way: a regular expression decides whether a line
// qualifies, and a plain byte loop does the replacement. Each input is tried as it is and behind the
// record prefix, so that most inputs reach the replacement.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "RegraC460.h"

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

bool QualificaModelo(const std::string& linha) {
  static const std::regex kPadrao("\\|000[0-9]");
  return linha.compare(0, 6, "|C460|") == 0 && std::regex_search(linha, kPadrao);
}

std::string SubstituirModelo(const std::string& linha) {
  std::string r;
  std::size_t i = 0;
  while (i < linha.size()) {
    if (i + 4 <= linha.size() && linha[i] == '|' && linha[i + 1] == '0' && linha[i + 2] == '0' && linha[i + 3] == '0') {
      r += '|';
      i += 4;
    } else {
      r += linha[i++];
    }
  }
  return r;
}

void Comparar(const std::string& linha) {
  const std::string marca = "nao tocada";
  std::string corrigida = marca;
  const bool qualifica = dravo::CorrigirLinhaC460(linha, corrigida);
  Exigir(qualifica == QualificaModelo(linha));
  if (!qualifica) {
    Exigir(corrigida == marca);
    return;
  }
  Exigir(corrigida == SubstituirModelo(linha));
  Exigir(corrigida.size() + 3 <= linha.size() && (linha.size() - corrigida.size()) % 3 == 0);
  std::string denovo = "outra coisa";  // same answer on the same line, whatever the output held
  Exigir(dravo::CorrigirLinhaC460(linha, denovo) && denovo == corrigida);
}

// In place, as the line cut does it: written `antes` bytes before the line, with `depois` after it
// readable, neither of which may change the answer or be written.
void CompararNoLugar(const std::string& linha, std::size_t antes, const std::string& depois) {
  std::string bloco = std::string(antes, '#') + linha + depois;
  std::size_t tamanho = 0;
  const bool qualifica = dravo::CorrigirLinhaC460Em(std::string_view(bloco.data() + antes, linha.size()),
                                                    linha.size() + depois.size(), bloco.data(), tamanho);
  Exigir(qualifica == QualificaModelo(linha));
  Exigir(bloco.compare(antes + linha.size(), std::string::npos, depois) == 0);
  if (qualifica) Exigir(bloco.compare(0, tamanho, SubstituirModelo(linha)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string linha(reinterpret_cast<const char*>(dados), tamanho);
  Comparar(linha);
  Comparar("|C460|" + linha);
  // the input's second half, when the first ends at a NUL byte, is what follows the line
  const std::size_t nul = linha.find('\0');
  const std::string antes = linha.substr(0, nul);
  const std::string depois = nul == std::string::npos ? std::string() : linha.substr(nul + 1);
  for (std::size_t deslocamento : {0, 3}) CompararNoLugar("|C460|" + antes, deslocamento, depois);
  return 0;
}
