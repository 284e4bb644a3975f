#include "RegraC460.h"

#include <cstring>

namespace dravo {

namespace {

constexpr std::string_view kPrefixo = "|C460|";
constexpr std::string_view kTroca = "|000";

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Whether some "|000" is followed by a digit. Occurrences of "|000" cannot overlap (a "0" is no
// vertical bar), so one left-to-right search finds every place where one of the ten patterns
// "|0001" ... "|0009", "|0000" could start.
bool Qualifica(std::string_view linha) {
  for (std::size_t p = linha.find(kTroca); p != std::string_view::npos; p = linha.find(kTroca, p + kTroca.size())) {
    if (p + kTroca.size() < linha.size() && Digito(linha[p + kTroca.size()])) return true;
  }
  return false;
}

}  // namespace

bool CorrigirLinhaC460(std::string_view linha, std::string& corrigida) {
  if (linha.size() < kPrefixo.size() || std::memcmp(linha.data(), kPrefixo.data(), kPrefixo.size()) != 0) {
    return false;
  }
  if (!Qualifica(linha)) return false;

  corrigida.clear();
  corrigida.reserve(linha.size() - 3);
  std::size_t atual = 0;
  for (std::size_t p = linha.find(kTroca); p != std::string_view::npos; p = linha.find(kTroca, atual)) {
    corrigida.append(linha.data() + atual, p - atual);
    corrigida.push_back('|');
    atual = p + kTroca.size();
  }
  corrigida.append(linha.data() + atual, linha.size() - atual);
  return true;
}

}  // namespace dravo
