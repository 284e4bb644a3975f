#include "RegraC460.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dravo {

namespace {

constexpr std::size_t kJanela = 16;                  // positions looked at together
constexpr std::size_t kLidosPorJanela = kJanela + 4;  // "|000" and the byte after it, from the last one
constexpr std::size_t kJanelasGuardadas = 64;         // lines up to 1 KiB are looked at once

// Where "|000" begins among the 16 positions of a window: bit k of `trocas` when it begins at
// position k, and bit k of `qualificam` when a decimal digit follows it too.
struct Achados {
  std::uint32_t trocas = 0;
  std::uint32_t qualificam = 0;
};

// For the window at `p`, whose kLidosPorJanela bytes are all readable. Lines have a vertical bar
// every few bytes, so the 16 positions are tested at once where SSE2 is there (every x86-64).
Achados AcharNaJanela(const char* p) {
  Achados a;
#if defined(__SSE2__)
  const auto carregar = [p](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)); };
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i troca =
      _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(carregar(0), _mm_set1_epi8('|')), _mm_cmpeq_epi8(carregar(1), zero)),
                    _mm_and_si128(_mm_cmpeq_epi8(carregar(2), zero), _mm_cmpeq_epi8(carregar(3), zero)));
  // a digit is a byte whose distance above '0', taken unsigned, is at most 9
  const __m128i acima = _mm_sub_epi8(carregar(4), zero);
  const __m128i digito = _mm_cmpeq_epi8(_mm_min_epu8(acima, _mm_set1_epi8(9)), acima);
  a.trocas = static_cast<std::uint32_t>(_mm_movemask_epi8(troca));
  a.qualificam = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(troca, digito)));
#else
  for (std::size_t k = 0; k < kJanela; ++k) {
    if (p[k] == '|' && p[k + 1] == '0' && p[k + 2] == '0' && p[k + 3] == '0') {
      a.trocas |= std::uint32_t{1} << k;
      if (p[k + 4] >= '0' && p[k + 4] <= '9') a.qualificam |= std::uint32_t{1} << k;
    }
  }
#endif
  return a;
}

// The window at `p` from a copy behind blanks (which neither begin nor continue "|000" nor are
// digits), for the end of a line that nothing readable follows.
Achados AcharNaCopia(const char* p, const char* fim) {
  char copia[kLidosPorJanela];
  std::memset(copia, ' ', sizeof copia);
  std::memcpy(copia, p, static_cast<std::size_t>(fim - p));
  return AcharNaJanela(copia);
}

// The window at `p` of the line that ends at `fim`, whose bytes may be read up to `legivel`. What
// would run past the end of the line does not count.
inline Achados Achar(const char* p, const char* fim, const char* legivel) {
  const std::ptrdiff_t resta = fim - p;
  if (resta >= static_cast<std::ptrdiff_t>(kLidosPorJanela)) return AcharNaJanela(p);
  Achados a = legivel - p >= static_cast<std::ptrdiff_t>(kLidosPorJanela) ? AcharNaJanela(p) : AcharNaCopia(p, fim);
  const auto ate = [](std::ptrdiff_t n) { return n <= 0 ? 0u : (std::uint32_t{1} << n) - 1; };
  a.trocas &= ate(resta - 3);      // "|000" at k needs k + 4 <= resta
  a.qualificam &= ate(resta - 4);  // and its digit k + 5 <= resta
  return a;
}

// Copies n bytes from `de` to `para`, which is no later than `de`, from left to right: every piece
// is read before anything is written over it. The pieces between replacements are short, and this
// spares a library call for each.
inline void CopiarParaTras(char* para, const char* de, std::size_t n) {
  const auto mover = [&](auto tamanho) {
    char t[decltype(tamanho)::value];
    std::memcpy(t, de, sizeof t);
    std::memcpy(para, t, sizeof t);
    para += sizeof t;
    de += sizeof t;
    n -= sizeof t;
  };
  while (n >= 16) mover(std::integral_constant<std::size_t, 16>{});
  if (n >= 8) mover(std::integral_constant<std::size_t, 8>{});
  if (n >= 4) mover(std::integral_constant<std::size_t, 4>{});
  if (n >= 2) mover(std::integral_constant<std::size_t, 2>{});
  if (n >= 1) mover(std::integral_constant<std::size_t, 1>{});
}

// The line [inicio, fim), which begins with the prefix, as looked at once; the bytes up to
// `legivel` may be read.
class Linha {
 public:
  Linha(const char* inicio, const char* fim, const char* legivel) : inicio_(inicio), fim_(fim), legivel_(legivel) {
    std::size_t j = 0;
    for (const char* p = inicio; p < fim; p += kJanela, ++j) {
      const Achados a = Achar(p, fim, legivel);
      if (j < kJanelasGuardadas) trocas_[j] = a.trocas;
      qualifica_ = qualifica_ || a.qualificam != 0;
    }
  }

  bool Qualifica() const { return qualifica_; }

  // Writes the line with every "|000" replaced by "|" at `destino` and returns its length. The
  // occurrences cannot overlap (a "0" is no vertical bar), so every bit found is one replacement,
  // from left to right, and none is ever made out of a replacement. A window past the first 64 is
  // looked at again before anything is written over it: the writing stays at least three bytes
  // behind the reading once the first replacement is made, and `destino` is no later than the line.
  std::size_t Escrever(char* destino) const {
    char* s = destino;
    const char* copiado = inicio_;
    std::size_t j = 0;
    for (const char* p = inicio_; p < fim_; p += kJanela, ++j) {
      for (std::uint32_t t = j < kJanelasGuardadas ? trocas_[j] : Achar(p, fim_, legivel_).trocas; t != 0; t &= t - 1) {
        const char* const troca = p + std::countr_zero(t);
        CopiarParaTras(s, copiado, static_cast<std::size_t>(troca - copiado));
        s += troca - copiado;
        *s++ = '|';
        copiado = troca + 4;
      }
    }
    CopiarParaTras(s, copiado, static_cast<std::size_t>(fim_ - copiado));
    s += fim_ - copiado;
    return static_cast<std::size_t>(s - destino);
  }

 private:
  const char* inicio_;
  const char* fim_;
  const char* legivel_;
  bool qualifica_ = false;
  std::uint32_t trocas_[kJanelasGuardadas];
};

}  // namespace

bool CorrigirLinhaC460(std::string_view linha, std::string& corrigida) {
  if (!linha.starts_with(kPrefixoC460)) return false;
  const char* const fim = linha.data() + linha.size();
  const Linha l(linha.data(), fim, fim);
  if (!l.Qualifica()) return false;
  corrigida.resize(linha.size());
  corrigida.resize(l.Escrever(corrigida.data()));
  return true;
}

bool CorrigirLinhaC460Em(std::string_view linha, std::size_t legiveis, char* destino, std::size_t& tamanho) noexcept {
  if (!linha.starts_with(kPrefixoC460)) return false;
  const Linha l(linha.data(), linha.data() + linha.size(), linha.data() + legiveis);
  if (!l.Qualifica()) return false;
  tamanho = l.Escrever(destino);
  return true;
}

}  // namespace dravo
