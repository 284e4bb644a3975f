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

// Whether the line at `linha`, inside the block, begins with the mark: one load of 8 bytes and a
// compare, where 8 bytes are left in the block.
inline bool ListaDeLinhas::ComecaComAMarca(const char* linha, std::size_t tamanho) const {
  if (tamanho < tamanhoDaMarca_) return false;
  if (bloco_.dados.get() + bloco_.tamanho - linha >= 8) {
    std::uint64_t primeiros;
    std::memcpy(&primeiros, linha, sizeof primeiros);
    return (primeiros & mascaraDaMarca_) == marca_;
  }
  return std::memcmp(linha, &marca_, tamanhoDaMarca_) == 0;
}

// Called once a line: the common case only stores one word; a new chunk or a long line takes the
// slow road.
inline void ListaDeLinhas::Acrescentar(const char* linha, std::size_t tamanho, std::uint64_t reescrita) {
  const std::size_t i = static_cast<std::size_t>(contagem_) & (kPalavrasPorPedaco - 1);
  if (i == 0 || tamanho >= kFora) [[unlikely]] {
    AcrescentarDevagar(linha, tamanho, reescrita);
    return;
  }
  const auto offset = static_cast<std::uint64_t>(linha - bloco_.dados.get());
  pedacoAtual_[i] = reescrita | (std::uint64_t{tamanho} << kBitsDeOffset) | offset;
  bytesDasLinhas_ += tamanho;
  ++contagem_;
}

void ListaDeLinhas::AcrescentarDevagar(const char* linha, std::size_t tamanho, std::uint64_t reescrita) {
  const std::size_t i = static_cast<std::size_t>(contagem_);
  if (i % kPalavrasPorPedaco == 0) {
    if (indice_.size() == indice_.capacity()) indice_.reserve(indice_.size() * 2 + 16);
    // A block of n bytes holds at most n lines, so a small one needs no more than n words.
    indice_.push_back(NovoBloco(std::min(kPalavrasPorPedaco, bloco_.tamanho) * sizeof(std::uint64_t)));
    pedacoAtual_ = Pedaco(indice_.size() - 1);
  }
  std::uint64_t palavra = reescrita | static_cast<std::uint64_t>(linha - bloco_.dados.get());
  if (tamanho >= kFora) {
    fora_.emplace(contagem_, Fora{std::string_view(linha, tamanho), {}});
    palavra |= kFora << kBitsDeOffset;
  } else {
    palavra |= std::uint64_t{tamanho} << kBitsDeOffset;
  }
  bytesDasLinhas_ += tamanho;
  ++contagem_;
  Palavra(static_cast<std::int64_t>(i)) = palavra;
}

// One line of a cut that rewrites, ended by a line end of `terminador` bytes (0: the end of the
// block). The text form is laid down from the start of the block: every line right behind the one
// before it and followed by CR LF. A rewritten line leaves room behind, which what follows closes;
// a line end of one byte takes one byte of that room, or, when there is none, stays as it is (the
// text form then hands out its CR LF apart). The common line, not to be rewritten and ended by
// CR LF, only joins the run that is moved by the room at the next line that is not.
void ListaDeLinhas::Reescrever(char* linha, std::size_t tamanho, std::size_t terminador) {
  char* const destino = linha - folga_;
  const bool marcada = ComecaComAMarca(linha, tamanho);
  if (!marcada && terminador == 2) [[likely]] {
    if (folga_ != 0 && pendente_ == nullptr) pendente_ = linha;
    Acrescentar(destino, tamanho, 0);
    return;
  }
  if (pendente_ != nullptr) {
    std::memmove(pendente_ - folga_, pendente_, static_cast<std::size_t>(linha - pendente_));
    pendente_ = nullptr;
  }
  std::size_t novo = tamanho;
  std::uint64_t reescrita = 0;
  const auto legiveis = static_cast<std::size_t>(bloco_.dados.get() + bloco_.tamanho - linha);
  if (marcada && reescrever_(std::string_view(linha, tamanho), legiveis, destino, novo)) {
    reescrita = kReescrita;
  } else if (folga_ != 0) {
    std::memmove(destino, linha, tamanho);
  }
  char* const seguinte = linha + tamanho + terminador;
  if (destino + novo + 2 <= seguinte) {
    destino[novo] = '\r';
    destino[novo + 1] = '\n';
    folga_ = static_cast<std::size_t>(seguinte - (destino + novo + 2));
  } else {
    folga_ = 0;
    PararTextoInicial(destino);
  }
  Acrescentar(destino, novo, reescrita);
}

// The scan of the next stretch comes before the lines of this one are stored: rewriting moves
// bytes up to the first two of the next stretch, which the scan must see as they were.
template <bool kReescrevendo>
void ListaDeLinhas::Cortar() {
  char* const inicio = bloco_.dados.get();
  char* const fim = inicio + bloco_.tamanho;
  if (inicio == fim) return;

  std::uint32_t fins[2][kEntradasDeFins];
  int atual = 0;
  char* linha = inicio;
  Trecho trecho = VarrerFinsDeLinha(inicio, fim, inicio, fins[atual]);
  for (char* p = inicio; p < fim;) {
    char* const seguinte = p + std::min(kBytesPorTrecho, static_cast<std::size_t>(fim - p));
    const Trecho proximo = seguinte < fim ? VarrerFinsDeLinha(inicio, fim, seguinte, fins[1 - atual]) : Trecho{};
    nul_ = nul_ || trecho.nul;
    for (std::size_t k = 0; k < trecho.fins; ++k) {
      const std::uint32_t f = fins[atual][k];
      char* const e = p + (f >> 1);
      const std::size_t terminador = 1 + (f & 1);
      if constexpr (kReescrevendo) {
        Reescrever(linha, static_cast<std::size_t>(e - linha), terminador);
      } else {
        if (terminador != 2) [[unlikely]] PararTextoInicial(linha);
        Acrescentar(linha, static_cast<std::size_t>(e - linha), 0);
      }
      linha = e + terminador;
    }
    p = seguinte;
    trecho = proximo;
    atual = 1 - atual;
  }
  if (linha < fim) {
    if constexpr (kReescrevendo) {
      Reescrever(linha, static_cast<std::size_t>(fim - linha), 0);
    } else {
      PararTextoInicial(linha);
      Acrescentar(linha, static_cast<std::size_t>(fim - linha), 0);
    }
  }
  if (kReescrevendo && pendente_ != nullptr) {
    std::memmove(pendente_ - folga_, pendente_, static_cast<std::size_t>(fim - pendente_));
    pendente_ = nullptr;
  }
  if (!textoInicialParado_) {
    linhasEmTexto_ = contagem_;
    // all of it stands in the block, so it is no longer than the block
    bytesEmTexto_ = static_cast<std::size_t>(bytesDasLinhas_ + static_cast<std::uint64_t>(contagem_) * kFimDeLinha.size());
  }
}

// The line about to be added at `linha` is the first that does not stand as its text form.
void ListaDeLinhas::PararTextoInicial(const char* linha) {
  if (textoInicialParado_) return;
  textoInicialParado_ = true;
  linhasEmTexto_ = contagem_;
  bytesEmTexto_ = static_cast<std::size_t>(linha - bloco_.dados.get());
}

ListaDeLinhas::ListaDeLinhas(Bloco bloco) : bloco_(std::move(bloco)) {
  if (bloco_.tamanho > kMascaraOffset) throw EOutOfMemory();
  Cortar<false>();
}

ListaDeLinhas::ListaDeLinhas(Bloco bloco, std::string_view marca, Reescrita reescrever)
    : bloco_(std::move(bloco)), reescrever_(reescrever) {
  if (bloco_.tamanho > kMascaraOffset) throw EOutOfMemory();
  if (marca.empty() || marca.size() > sizeof marca_) throw std::length_error("ListaDeLinhas: marca de tamanho errado");
  std::memcpy(&marca_, marca.data(), marca.size());
  unsigned char uns[sizeof mascaraDaMarca_] = {};
  std::memset(uns, 0xFF, marca.size());
  std::memcpy(&mascaraDaMarca_, uns, sizeof uns);
  tamanhoDaMarca_ = marca.size();
  Cortar<true>();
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
  if (i < linhasEmTexto_) {  // never replaced before, so still at the place it was cut at
    linhasEmTexto_ = i;
    bytesEmTexto_ = static_cast<std::size_t>(offset);
  }
  if (tamanho != kFora) {
    if (linha.size() <= tamanho) {
      // At the end of the old place: the line end that follows it in the block follows it still,
      // and the text form hands the line and what comes after it out as one piece.
      const std::uint64_t novoOffset = offset + (tamanho - linha.size());
      char* const destino = base + novoOffset;
      std::memmove(destino, linha.data(), linha.size());
      w = (w & kReescrita) | (std::uint64_t{linha.size()} << kBitsDeOffset) | novoOffset;
      bytesDasLinhas_ = bytesDasLinhas_ - tamanho + linha.size();
      return;
    }
    Fora& f = fora_[i];  // nodes never move, so the view into f.propria stays valid
    f.propria.assign(linha);
    f.vista = f.propria;
    w = (w & kReescrita) | (kFora << kBitsDeOffset) | offset;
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
  w = (w & kReescrita) | (kFora << kBitsDeOffset) | offset;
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
    if (proxima_ == 0 && lista_.linhasEmTexto_ > 0) {
      pedacos[n++] = std::string_view(base, lista_.bytesEmTexto_);
      proxima_ = lista_.linhasEmTexto_;
      continue;
    }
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
