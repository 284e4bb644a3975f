#include "RegraC460.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dravo {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

// The first "|000" at or after `p`, or `fim`. Such occurrences cannot overlap (a "0" is no vertical
// bar), so stepping from one to the byte after it finds them all. Lines have a vertical bar every
// few bytes, so 16 positions are tested at once where SSE2 is there (every x86-64).
const char* ProximaTroca(const char* p, const char* fim) {
#if defined(__SSE2__)
  const __m128i barra = _mm_set1_epi8('|');
  const __m128i zero = _mm_set1_epi8('0');
  for (; fim - p >= 19; p += 16) {
    const auto carregar = [p](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)); };
    const __m128i m = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(carregar(0), barra), _mm_cmpeq_epi8(carregar(1), zero)),
                                    _mm_and_si128(_mm_cmpeq_epi8(carregar(2), zero), _mm_cmpeq_epi8(carregar(3), zero)));
    const int bits = _mm_movemask_epi8(m);
    if (bits != 0) return p + __builtin_ctz(static_cast<unsigned>(bits));
  }
#endif
  for (; fim - p >= 4; ++p) {
    if (p[0] == '|' && p[1] == '0' && p[2] == '0' && p[3] == '0') return p;
  }
  return fim;
}

}  // namespace

bool CorrigirLinhaC460(std::string_view linha, std::string& corrigida) {
  if (linha.size() < kPrefixoC460.size() || std::memcmp(linha.data(), kPrefixoC460.data(), kPrefixoC460.size()) != 0) {
    return false;
  }
  const char* const fim = linha.data() + linha.size();
  // The prefix cannot hold "|000" but its closing vertical bar can begin one.
  const char* const primeira = ProximaTroca(linha.data() + kPrefixoC460.size() - 1, fim);
  const char* p = primeira;
  while (p != fim && !(p + 4 < fim && Digito(p[4]))) p = ProximaTroca(p + 4, fim);
  if (p == fim) return false;

  corrigida.assign(linha.data(), static_cast<std::size_t>(primeira - linha.data()));
  for (p = primeira; p != fim;) {
    corrigida.push_back('|');
    const char* proxima = ProximaTroca(p + 4, fim);
    corrigida.append(p + 4, static_cast<std::size_t>(proxima - (p + 4)));
    p = proxima;
  }
  return true;
}

}  // namespace dravo
