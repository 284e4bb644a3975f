#include "RegraC460.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dravo {

namespace {

constexpr std::size_t kGrupo = 64;                // positions looked at together
constexpr std::size_t kLidosPorGrupo = kGrupo + 4;  // "|000" and the byte after the last position

// Where "|000" begins among the 64 positions of a group: bit k of `trocas` when it begins at
// position k, and bit k of `qualificam` when a decimal digit follows it too.
struct Achados {
  std::uint64_t trocas = 0;
  std::uint64_t qualificam = 0;
};

// For the group at `p`, whose kLidosPorGrupo bytes are all readable. Lines have a vertical bar every
// few bytes, so 16 positions are tested at once where SSE2 is there (every x86-64).
Achados AcharNoGrupo(const char* p) {
  Achados a;
#if defined(__SSE2__)
  const __m128i barra = _mm_set1_epi8('|');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nove = _mm_set1_epi8(9);
  const auto carregar = [](const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  for (int k = 0; k < 4; ++k) {
    const char* q = p + 16 * k;
    const __m128i troca =
        _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(carregar(q), barra), _mm_cmpeq_epi8(carregar(q + 1), zero)),
                      _mm_and_si128(_mm_cmpeq_epi8(carregar(q + 2), zero), _mm_cmpeq_epi8(carregar(q + 3), zero)));
    // a digit is a byte whose distance above '0', taken unsigned, is at most 9
    const __m128i acima = _mm_sub_epi8(carregar(q + 4), zero);
    const __m128i digito = _mm_cmpeq_epi8(_mm_min_epu8(acima, nove), acima);
    const auto bits = [](__m128i m) { return static_cast<std::uint64_t>(_mm_movemask_epi8(m)); };
    a.trocas |= bits(troca) << (16 * k);
    a.qualificam |= bits(_mm_and_si128(troca, digito)) << (16 * k);
  }
#else
  const auto Digito = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t k = 0; k < kGrupo; ++k) {
    if (p[k] == '|' && p[k + 1] == '0' && p[k + 2] == '0' && p[k + 3] == '0') {
      a.trocas |= std::uint64_t{1} << k;
      if (Digito(p[k + 4])) a.qualificam |= std::uint64_t{1} << k;
    }
  }
#endif
  return a;
}

// The group at `p` of the line that ends at `fim`. Near the end of the line the bytes are first
// copied behind blanks, which neither begin nor continue "|000" nor are digits.
Achados Achar(const char* p, const char* fim) {
  if (fim - p >= static_cast<std::ptrdiff_t>(kLidosPorGrupo)) return AcharNoGrupo(p);
  char copia[kLidosPorGrupo];
  std::memset(copia, ' ', sizeof copia);
  std::memcpy(copia, p, static_cast<std::size_t>(fim - p));
  return AcharNoGrupo(copia);
}

// Whether the line, which begins with the prefix, qualifies; `primeiro` gets the first group.
bool Qualifica(const char* inicio, const char* fim, Achados& primeiro) {
  // Lines are short, so most take one or two groups; the first is kept for the replacement.
  primeiro = Achar(inicio, fim);
  if (primeiro.qualificam != 0) return true;
  for (const char* g = inicio + kGrupo; g < fim; g += kGrupo) {
    if (Achar(g, fim).qualificam != 0) return true;
  }
  return false;
}

// Writes the line with every "|000" replaced by "|" at `destino` and returns its length. The
// occurrences cannot overlap (a "0" is no vertical bar), so every bit found is one replacement,
// from left to right, and none is ever made out of a replacement. Each group is looked at before
// anything is written over it: the writing stays at least three bytes behind the reading once the
// first replacement is made, and `destino` is no later than `inicio`.
std::size_t Reescrever(const char* inicio, const char* fim, const Achados& primeiro, char* destino) {
  char* s = destino;
  const char* copiado = inicio;
  for (const char* g = inicio; g < fim; g += kGrupo) {
    for (std::uint64_t t = g == inicio ? primeiro.trocas : Achar(g, fim).trocas; t != 0; t &= t - 1) {
      const char* const troca = g + std::countr_zero(t);
      std::memmove(s, copiado, static_cast<std::size_t>(troca - copiado));
      s += troca - copiado;
      *s++ = '|';
      copiado = troca + 4;
    }
  }
  std::memmove(s, copiado, static_cast<std::size_t>(fim - copiado));
  s += fim - copiado;
  return static_cast<std::size_t>(s - destino);
}

}  // namespace

bool CorrigirLinhaC460(std::string_view linha, std::string& corrigida) {
  Achados primeiro;
  if (!linha.starts_with(kPrefixoC460) || !Qualifica(linha.data(), linha.data() + linha.size(), primeiro)) {
    return false;
  }
  corrigida.resize(linha.size());
  corrigida.resize(Reescrever(linha.data(), linha.data() + linha.size(), primeiro, corrigida.data()));
  return true;
}

bool CorrigirLinhaC460Em(std::string_view linha, char* destino, std::size_t& tamanho) noexcept {
  Achados primeiro;
  if (!linha.starts_with(kPrefixoC460) || !Qualifica(linha.data(), linha.data() + linha.size(), primeiro)) {
    return false;
  }
  tamanho = Reescrever(linha.data(), linha.data() + linha.size(), primeiro, destino);
  return true;
}

}  // namespace dravo
