#include "ListaDeLinhas.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "Excecoes.h"
#include "VarreduraDeLinhas.h"

namespace dravo {

namespace {

constexpr std::string_view kFimDeLinha = "\r\n";

}  // namespace

// Whether the line at `linha`, inside the block, begins with the mark, as the word's top bit. Called
// once a line while the line is at hand: one load of 8 bytes and a compare, no branch on the result.
inline std::uint64_t ListaDeLinhas::Marca(const char* linha, std::size_t tamanho) const {
  if (tamanhoDaMarca_ == 0 || tamanho < tamanhoDaMarca_) return 0;
  const char* const fimDoBloco = bloco_.dados.get() + bloco_.tamanho;
  bool comeca;
  if (fimDoBloco - linha >= 8) {
    std::uint64_t primeiros;
    std::memcpy(&primeiros, linha, sizeof primeiros);
    comeca = (primeiros & mascaraDaMarca_) == marca_;
  } else {
    comeca = std::memcmp(linha, &marca_, tamanhoDaMarca_) == 0;
  }
  return comeca ? kMarcada : 0;
}

std::uint64_t ListaDeLinhas::MarcaFora(std::string_view linha) const {
  const bool comeca = tamanhoDaMarca_ != 0 && linha.size() >= tamanhoDaMarca_ &&
                      std::memcmp(linha.data(), &marca_, tamanhoDaMarca_) == 0;
  return comeca ? kMarcada : 0;
}

// Called once a line: the common case only stores one word; a new chunk or a long line takes the
// slow road.
inline void ListaDeLinhas::Acrescentar(const char* linha, std::size_t tamanho) {
  const std::size_t i = static_cast<std::size_t>(contagem_) & (kPalavrasPorPedaco - 1);
  if (i == 0 || tamanho >= kFora) [[unlikely]] {
    AcrescentarDevagar(linha, tamanho);
    return;
  }
  const auto offset = static_cast<std::uint64_t>(linha - bloco_.dados.get());
  pedacoAtual_[i] = Marca(linha, tamanho) | (std::uint64_t{tamanho} << kBitsDeOffset) | offset;
  bytesDasLinhas_ += tamanho;
  ++contagem_;
}

void ListaDeLinhas::AcrescentarDevagar(const char* linha, std::size_t tamanho) {
  const std::size_t i = static_cast<std::size_t>(contagem_);
  if (i % kPalavrasPorPedaco == 0) {
    if (indice_.size() == indice_.capacity()) indice_.reserve(indice_.size() * 2 + 16);
    // A block of n bytes holds at most n lines, so a small one needs no more than n words.
    indice_.push_back(NovoBloco(std::min(kPalavrasPorPedaco, bloco_.tamanho) * sizeof(std::uint64_t)));
    pedacoAtual_ = Pedaco(indice_.size() - 1);
  }
  const auto offset = static_cast<std::uint64_t>(linha - bloco_.dados.get());
  std::uint64_t palavra = offset;
  if (tamanho >= kFora) {
    fora_.emplace(contagem_, Fora{std::string_view(linha, tamanho), {}});
    palavra |= MarcaFora(std::string_view(linha, tamanho)) | (kFora << kBitsDeOffset);
  } else {
    palavra |= Marca(linha, tamanho) | (std::uint64_t{tamanho} << kBitsDeOffset);
  }
  bytesDasLinhas_ += tamanho;
  ++contagem_;
  Palavra(static_cast<std::int64_t>(i)) = palavra;
}

ListaDeLinhas::ListaDeLinhas(Bloco bloco, std::string_view marca) : bloco_(std::move(bloco)) {
  if (bloco_.tamanho > kMascaraOffset) throw EOutOfMemory();
  if (marca.size() > sizeof marca_) throw std::length_error("ListaDeLinhas: marca longa demais");
  if (!marca.empty()) {
    std::memcpy(&marca_, marca.data(), marca.size());
    unsigned char uns[sizeof mascaraDaMarca_] = {};
    std::memset(uns, 0xFF, marca.size());
    std::memcpy(&mascaraDaMarca_, uns, sizeof uns);
    tamanhoDaMarca_ = marca.size();
  }

  const char* const inicio = bloco_.dados.get();
  const char* const fim = inicio + bloco_.tamanho;
  if (inicio == fim) return;

  // The scan gives the line ends a stretch at a time; the lines between them are stored while the
  // stretch is still in the cache.
  std::uint32_t fins[kEntradasDeFins];
  const char* linha = inicio;
  for (const char* p = inicio; p < fim; p += std::min(kBytesPorTrecho, static_cast<std::size_t>(fim - p))) {
    const Trecho trecho = VarrerFinsDeLinha(inicio, fim, p, fins);
    nul_ = nul_ || trecho.nul;
    for (std::size_t k = 0; k < trecho.fins; ++k) {
      const char* const e = p + (fins[k] >> 1);
      Acrescentar(linha, static_cast<std::size_t>(e - linha));
      linha = e + 1 + (fins[k] & 1);
    }
  }
  if (linha < fim) Acrescentar(linha, static_cast<std::size_t>(fim - linha));
}

ListaDeLinhas ListaDeLinhas::DeTexto(std::string_view texto) {
  Bloco b = NovoBloco(texto.size());
  if (!texto.empty()) std::memcpy(b.dados.get(), texto.data(), texto.size());
  return ListaDeLinhas(std::move(b));
}

void ListaDeLinhas::Verificar(std::int64_t i) const {
  if (i < 0 || i >= contagem_) throw EStringListError(i);
}

std::int64_t ListaDeLinhas::ProximaComPrefixo(std::int64_t i, std::string_view prefixo) const {
  if (tamanhoDaMarca_ == 0 || prefixo != std::string_view(reinterpret_cast<const char*>(&marca_), tamanhoDaMarca_)) {
    for (; i < contagem_; ++i) {
      if (Linha(i).starts_with(prefixo)) return i;
    }
    return contagem_;
  }
  // The marks only: one chunk of the index at a time.
  while (i < contagem_) {
    const std::size_t pedaco = static_cast<std::size_t>(i) >> kBitsPorPedaco;
    const std::uint64_t* const palavras = Pedaco(pedaco);
    const std::size_t primeira = pedaco << kBitsPorPedaco;
    const std::size_t ate = std::min(kPalavrasPorPedaco, static_cast<std::size_t>(contagem_) - primeira);
    for (std::size_t k = static_cast<std::size_t>(i) - primeira; k < ate; ++k) {
      if ((palavras[k] & kMarcada) != 0) return static_cast<std::int64_t>(primeira + k);
    }
    i = static_cast<std::int64_t>(primeira + ate);
  }
  return contagem_;
}

std::string_view ListaDeLinhas::Linha(std::int64_t i) const {
  Verificar(i);
  const std::uint64_t w = Palavra(i);
  const std::uint64_t tamanho = TamanhoDe(w);
  if (tamanho == kFora) return fora_.find(i)->second.vista;
  return {bloco_.dados.get() + (w & kMascaraOffset), static_cast<std::size_t>(tamanho)};
}

void ListaDeLinhas::Substituir(std::int64_t i, std::string_view linha) {
  Verificar(i);
  std::uint64_t& w = Palavra(i);
  const std::uint64_t tamanho = TamanhoDe(w);
  char* const base = bloco_.dados.get();
  const std::uint64_t offset = w & kMascaraOffset;
  if (tamanho != kFora) {
    if (linha.size() <= tamanho) {
      // At the end of the old place: the line end that follows it in the block follows it still,
      // and the text form hands the line and what comes after it out as one piece.
      const std::uint64_t novoOffset = offset + (tamanho - linha.size());
      char* const destino = base + novoOffset;
      std::memmove(destino, linha.data(), linha.size());
      w = Marca(destino, linha.size()) | (std::uint64_t{linha.size()} << kBitsDeOffset) | novoOffset;
      bytesDasLinhas_ = bytesDasLinhas_ - tamanho + linha.size();
      return;
    }
    Fora& f = fora_[i];  // nodes never move, so the view into f.propria stays valid
    f.propria.assign(linha);
    f.vista = f.propria;
    w = MarcaFora(f.vista) | (kFora << kBitsDeOffset) | offset;
    bytesDasLinhas_ = bytesDasLinhas_ - tamanho + linha.size();
    return;
  }

  Fora& f = fora_.find(i)->second;
  bytesDasLinhas_ = bytesDasLinhas_ - f.vista.size() + linha.size();
  const bool noBloco = f.propria.empty() && !f.vista.empty() && f.vista.data() >= base &&
                       f.vista.data() < base + bloco_.tamanho;
  if (noBloco && linha.size() <= f.vista.size()) {
    char* destino = base + (f.vista.data() - base);
    std::memmove(destino, linha.data(), linha.size());
    f.vista = std::string_view(destino, linha.size());
  } else {
    std::string nova(linha);  // `linha` may be a view of f.propria
    f.propria = std::move(nova);
    f.vista = f.propria;
  }
  w = MarcaFora(f.vista) | (kFora << kBitsDeOffset) | offset;
}

std::uint64_t ListaDeLinhas::Texto::Tamanho() const {
  return lista_.bytesDasLinhas_ + static_cast<std::uint64_t>(lista_.contagem_) * kFimDeLinha.size();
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
    const std::uint64_t t = TamanhoDe(w);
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
        const std::uint64_t u = TamanhoDe(v);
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
