#include "ListaDeLinhas.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Excecoes.h"

namespace dravo {

namespace {

constexpr std::string_view kFimDeLinha = "\r\n";

// The first CR or LF at or after `p`, or `fim`. Lines are short (tens of bytes), so one scan for
// both bytes at once beats two memchr calls a line; SSE2 is part of every x86-64.
const char* FimDaLinha(const char* p, const char* fim) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; fim - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (m != 0) return p + __builtin_ctz(static_cast<unsigned>(m));
  }
#endif
  while (p < fim && *p != '\r' && *p != '\n') ++p;
  return p;
}

}  // namespace

// Called once a line: the common case only stores one word; a new chunk or a long line takes the
// slow road.
inline void ListaDeLinhas::Acrescentar(std::size_t offset, std::size_t tamanho) {
  const std::size_t i = static_cast<std::size_t>(contagem_) & ((std::size_t{1} << kBitsPorPedaco) - 1);
  if (i == 0 || tamanho >= kFora) [[unlikely]] {
    AcrescentarDevagar(offset, tamanho);
    return;
  }
  indice_.back()[i] = (std::uint64_t{tamanho} << kBitsDeOffset) | offset;
  ++contagem_;
}

void ListaDeLinhas::AcrescentarDevagar(std::size_t offset, std::size_t tamanho) {
  const std::size_t i = static_cast<std::size_t>(contagem_);
  const std::size_t porPedaco = std::size_t{1} << kBitsPorPedaco;
  if (i % porPedaco == 0) {
    if (indice_.size() == indice_.capacity()) indice_.reserve(indice_.size() * 2 + 16);
    // A block of n bytes holds at most n lines, so a small one needs no more than n words.
    indice_.emplace_back(new std::uint64_t[std::min(porPedaco, bloco_.tamanho)]);
  }
  if (tamanho >= kFora) {
    fora_.emplace(contagem_, Fora{std::string_view(bloco_.dados.get() + offset, tamanho), {}});
    tamanho = kFora;
  }
  ++contagem_;
  Palavra(static_cast<std::int64_t>(i)) = (std::uint64_t{tamanho} << kBitsDeOffset) | offset;
}

ListaDeLinhas::ListaDeLinhas(Bloco bloco) : bloco_(std::move(bloco)) {
  if (bloco_.tamanho > kMascaraOffset) throw EOutOfMemory();
  const char* const inicio = bloco_.dados.get();
  const char* const fim = inicio + bloco_.tamanho;
  if (inicio == fim) return;

  const char* p = inicio;
  for (;;) {
    const char* e = FimDaLinha(p, fim);
    Acrescentar(static_cast<std::size_t>(p - inicio), static_cast<std::size_t>(e - p));
    if (e == fim) break;
    p = e + 1;
    if (*e == '\r' && p < fim && *p == '\n') ++p;
    if (p == fim) break;
  }
}

ListaDeLinhas ListaDeLinhas::DeTexto(std::string_view texto) {
  Bloco b = NovoBloco(texto.size());
  if (!texto.empty()) std::memcpy(b.dados.get(), texto.data(), texto.size());
  return ListaDeLinhas(std::move(b));
}

void ListaDeLinhas::Verificar(std::int64_t i) const {
  if (i < 0 || i >= contagem_) throw EStringListError(i);
}

std::string_view ListaDeLinhas::Linha(std::int64_t i) const {
  Verificar(i);
  const std::uint64_t w = Palavra(i);
  const std::uint64_t tamanho = w >> kBitsDeOffset;
  if (tamanho == kFora) return fora_.find(i)->second.vista;
  return {bloco_.dados.get() + (w & kMascaraOffset), static_cast<std::size_t>(tamanho)};
}

void ListaDeLinhas::Substituir(std::int64_t i, std::string_view linha) {
  Verificar(i);
  std::uint64_t& w = Palavra(i);
  const std::uint64_t tamanho = w >> kBitsDeOffset;
  char* const base = bloco_.dados.get();
  if (tamanho != kFora) {
    if (linha.size() <= tamanho) {
      char* destino = base + (w & kMascaraOffset);
      std::memmove(destino, linha.data(), linha.size());
      w = (std::uint64_t{linha.size()} << kBitsDeOffset) | (w & kMascaraOffset);
      return;
    }
    Fora& f = fora_[i];  // nodes never move, so the view into f.propria stays valid
    f.propria.assign(linha);
    f.vista = f.propria;
    w = (kFora << kBitsDeOffset) | (w & kMascaraOffset);
    return;
  }

  Fora& f = fora_.find(i)->second;
  const bool noBloco = f.propria.empty() && !f.vista.empty() && f.vista.data() >= base &&
                       f.vista.data() < base + bloco_.tamanho;
  if (noBloco && linha.size() <= f.vista.size()) {
    char* destino = base + (f.vista.data() - base);
    std::memmove(destino, linha.data(), linha.size());
    f.vista = std::string_view(destino, linha.size());
    return;
  }
  std::string nova(linha);  // `linha` may be a view of f.propria
  f.propria = std::move(nova);
  f.vista = f.propria;
}

std::uint64_t ListaDeLinhas::Texto::Tamanho() const {
  std::uint64_t total = 0;
  for (std::int64_t i = 0; i < lista_.contagem_; ++i) {
    const std::uint64_t t = lista_.Palavra(i) >> kBitsDeOffset;
    total += (t == kFora ? lista_.fora_.find(i)->second.vista.size() : t) + kFimDeLinha.size();
  }
  return total;
}

void ListaDeLinhas::Texto::Reiniciar() {
  proxima_ = 0;
  falta_fim_ = false;
}

std::size_t ListaDeLinhas::Texto::Proximos(std::string_view* pedacos, std::size_t maximo) {
  const char* const base = lista_.bloco_.dados.get();
  const char* const fimDoBloco = base + lista_.bloco_.tamanho;
  // Whether the `tamanho` bytes at `s` are followed by CR LF inside the block.
  const auto seguidaDeCrLf = [fimDoBloco](const char* s, std::uint64_t tamanho) {
    return s + tamanho + 1 < fimDoBloco && s[tamanho] == '\r' && s[tamanho + 1] == '\n';
  };
  std::size_t n = 0;
  // A run of lines that stand in the block exactly as their text form is one piece: it grows while
  // the next line begins right where the run ends and is itself followed by CR LF in the block.
  while (n < maximo) {
    if (falta_fim_) {
      pedacos[n++] = kFimDeLinha;
      falta_fim_ = false;
      continue;
    }
    if (proxima_ >= lista_.contagem_) break;
    const std::uint64_t w = lista_.Palavra(proxima_);
    const std::uint64_t t = w >> kBitsDeOffset;
    if (t == kFora) {
      pedacos[n++] = lista_.fora_.find(proxima_)->second.vista;
      ++proxima_;
      falta_fim_ = true;
      continue;
    }
    const char* inicio = base + (w & kMascaraOffset);
    const char* fim = inicio + t;
    if (seguidaDeCrLf(inicio, t)) {
      fim += 2;
      ++proxima_;
      while (proxima_ < lista_.contagem_) {
        const std::uint64_t v = lista_.Palavra(proxima_);
        const std::uint64_t u = v >> kBitsDeOffset;
        const char* s = base + (v & kMascaraOffset);
        if (u == kFora || s != fim || !seguidaDeCrLf(s, u)) break;
        fim = s + u + 2;
        ++proxima_;
      }
      pedacos[n++] = std::string_view(inicio, static_cast<std::size_t>(fim - inicio));
    } else {
      pedacos[n++] = std::string_view(inicio, static_cast<std::size_t>(t));
      ++proxima_;
      falta_fim_ = true;
    }
  }
  return n;
}

}  // namespace dravo
