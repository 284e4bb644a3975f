#include "VarreduraDeLinhas.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 code is compiled for one function at a time and only run where the processor has it, so the
// program itself still runs on any x86 processor.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define DRAVO_VARREDURA_AVX2 1
#include <immintrin.h>
#endif

namespace dravo {

namespace {

constexpr std::size_t kJanela = 64;  // bytes per mask word
constexpr std::size_t kJanelasPorTrecho = kBytesPorTrecho / kJanela;

// Which bytes of a window of 64 are CR and which are LF: bit k for byte k.
struct Janela {
  std::uint64_t cr;
  std::uint64_t lf;
};

// Fills one Janela for each of the `janelas` windows from `p` on; returns whether any byte is NUL.
using Mascarar = bool (*)(const char* p, std::size_t janelas, Janela* saida);

bool MascararSimples(const char* p, std::size_t janelas, Janela* saida) {
  bool nul = false;
  for (std::size_t w = 0; w < janelas; ++w, p += kJanela) {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
    for (std::size_t k = 0; k < kJanela; ++k) {
      cr |= std::uint64_t{p[k] == '\r'} << k;
      lf |= std::uint64_t{p[k] == '\n'} << k;
      nul |= p[k] == '\0';
    }
    saida[w] = {cr, lf};
  }
  return nul;
}

#if defined(__SSE2__)
bool MascararSse2(const char* p, std::size_t janelas, Janela* saida) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  __m128i nul = zero;
  for (std::size_t w = 0; w < janelas; ++w, p += kJanela) {
    std::uint64_t mcr = 0;
    std::uint64_t mlf = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      mcr |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))) << (16 * k);
      mlf |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))) << (16 * k);
      nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, zero));
    }
    saida[w] = {mcr, mlf};
  }
  return _mm_movemask_epi8(nul) != 0;
}
#endif

#if defined(DRAVO_VARREDURA_AVX2)
[[gnu::target("avx2")]] bool MascararAvx2(const char* p, std::size_t janelas, Janela* saida) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i zero = _mm256_setzero_si256();
  __m256i nul = zero;
  for (std::size_t w = 0; w < janelas; ++w, p += kJanela) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    // movemask gives a signed int; its 32 bits are the mask
    const auto bits = [](int m) { return std::uint64_t{static_cast<std::uint32_t>(m)}; };
    saida[w].cr = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr))) |
                  bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr))) << 32;
    saida[w].lf = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf))) |
                  bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf))) << 32;
    nul = _mm256_or_si256(nul, _mm256_or_si256(_mm256_cmpeq_epi8(a, zero), _mm256_cmpeq_epi8(b, zero)));
  }
  return _mm256_movemask_epi8(nul) != 0;
}
#endif

Mascarar Funcao(Instrucoes instrucoes) {
  switch (instrucoes) {
#if defined(__SSE2__)
    case Instrucoes::Sse2:
      return MascararSse2;
#endif
#if defined(DRAVO_VARREDURA_AVX2)
    case Instrucoes::Avx2:
      return MascararAvx2;
#endif
    default:
      return MascararSimples;
  }
}

Instrucoes Escolher() {
  for (Instrucoes i : {Instrucoes::Avx2, Instrucoes::Sse2}) {
    if (Disponivel(i)) return i;
  }
  return Instrucoes::Simples;
}

// The line ends from the masks: a CR always ends a line, an LF only when no CR stands right before
// it. Each end is stored with the bit that says whether an LF follows its CR.
Trecho Varrer(Mascarar mascarar, const char* inicioDoBloco, const char* fimDoBloco, const char* p,
              std::uint32_t* fins) {
  const std::size_t n = std::min(kBytesPorTrecho, static_cast<std::size_t>(fimDoBloco - p));
  Janela janela[kJanelasPorTrecho];
  const std::size_t cheias = n / kJanela;
  const std::size_t resto = n % kJanela;
  Trecho t;
  t.nul = mascarar(p, cheias, janela);
  std::size_t janelas = cheias;
  if (resto != 0) {
    char copia[kJanela];
    std::memset(copia, 'x', sizeof copia);  // neither a line end nor NUL
    std::memcpy(copia, p + cheias * kJanela, resto);
    t.nul |= mascarar(copia, 1, janela + cheias);
    ++janelas;
  }

  std::uint64_t crAntes = p > inicioDoBloco && p[-1] == '\r' ? 1 : 0;
  const std::uint64_t lfDepois = p + n < fimDoBloco && p[n] == '\n' ? 1 : 0;
  std::size_t k = 0;
  for (std::size_t w = 0; w < janelas; ++w) {
    const std::uint64_t cr = janela[w].cr;
    const std::uint64_t lf = janela[w].lf;
    const bool ultima = w + 1 == janelas;
    // bit b: byte b + 1 is an LF
    const std::uint64_t lfSeguinte =
        (lf >> 1) | (ultima ? lfDepois << ((n - 1) % kJanela) : (janela[w + 1].lf & 1) << 63);
    const std::uint64_t crLf = cr & lfSeguinte;
    std::uint64_t e = cr | (lf & ~((cr << 1) | crAntes));
    crAntes = cr >> 63;

    const auto base = static_cast<std::uint32_t>(w * kJanela);
    const auto entrada = [base, crLf](std::uint64_t m) {
      const auto b = static_cast<std::uint32_t>(std::countr_zero(m) & 63);
      return ((base + b) << 1) | static_cast<std::uint32_t>((crLf >> b) & 1);
    };
    // Most windows of a text hold one or two line ends: two are stored whether there or not,
    // which spares a hard-to-predict branch per end; only crowded windows loop on.
    for (int r = 0; r < 2; ++r) {
      fins[k] = entrada(e);
      k += e != 0 ? 1 : 0;
      e &= e - 1;
    }
    while (e != 0) {
      fins[k++] = entrada(e);
      e &= e - 1;
    }
  }
  t.fins = k;
  return t;
}

}  // namespace

bool Disponivel(Instrucoes instrucoes) {
  switch (instrucoes) {
    case Instrucoes::Simples:
      return true;
    case Instrucoes::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Instrucoes::Avx2:
#if defined(DRAVO_VARREDURA_AVX2)
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

Instrucoes InstrucoesEmUso() {
  static const Instrucoes escolhidas = Escolher();
  return escolhidas;
}

Trecho VarrerFinsDeLinha(const char* inicioDoBloco, const char* fimDoBloco, const char* p, std::uint32_t* fins) {
  static const Mascarar mascarar = Funcao(InstrucoesEmUso());
  return Varrer(mascarar, inicioDoBloco, fimDoBloco, p, fins);
}

Trecho VarrerFinsDeLinhaCom(Instrucoes instrucoes, const char* inicioDoBloco, const char* fimDoBloco, const char* p,
                            std::uint32_t* fins) {
  return Varrer(Funcao(instrucoes), inicioDoBloco, fimDoBloco, p, fins);
}

}  // namespace dravo
