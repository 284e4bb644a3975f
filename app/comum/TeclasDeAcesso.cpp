/*
 * Gives each caption its access key in one pass, in menu order, keeping the capital form of every
 * key taken so that later captions skip it. LegendaComTecla then marks the chosen position with
 * "&".
 */
#include "TeclasDeAcesso.h"

#include <algorithm>

namespace dravo {

namespace {

// Anything outside ASCII letters, digits and these Latin-1 letters, such as a space or "&", can
// never be a key.
bool LetraOuDigito(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  // Latin-1's letters: À to ÿ without × and ÷, plus ª, µ and º.
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

char16_t Maiuscula(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // Latin-1 lower-case à to þ sit 0x20 above their capitals; ÷ (0xF7) has no capital and ß (0xDF)
  // lies below the range, so both stay unchanged.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;  // ÿ → Ÿ
  return c;
}

}  // namespace

std::vector<std::ptrdiff_t> PosicoesDasTeclasDeAcesso(const std::vector<std::u16string_view>& legendas) {
  std::vector<std::ptrdiff_t> posicoes;
  posicoes.reserve(legendas.size());
  std::u16string tomadas;
  for (const std::u16string_view legenda : legendas) {
    std::ptrdiff_t posicao = -1;
    for (std::size_t i = 0; i < legenda.size(); ++i) {
      const char16_t c = legenda[i];
      // Comparing capitals makes "a" and "A" one key: after "Abrir", the caption "arquivo" gets
      // "r".
      if (LetraOuDigito(c) && tomadas.find(Maiuscula(c)) == std::u16string::npos) {
        posicao = static_cast<std::ptrdiff_t>(i);
        tomadas += Maiuscula(c);
        break;
      }
    }
    posicoes.push_back(posicao);
  }
  return posicoes;
}

std::u16string LegendaComTecla(std::u16string_view legenda, std::ptrdiff_t posicao) {
  std::u16string resultado;
  resultado.reserve(legenda.size() + 2);
  for (std::size_t i = 0; i < legenda.size(); ++i) {
    if (static_cast<std::ptrdiff_t>(i) == posicao) resultado += u'&';
    if (legenda[i] == u'&') resultado += u'&';
    resultado += legenda[i];
  }
  return resultado;
}

}  // namespace dravo
