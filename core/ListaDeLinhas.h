// The line list: a file's lines in file order, held as one block with the lines as views into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Bloco.h"
#include "Sistema.h"

namespace dravo {

class ListaDeLinhas {
 public:
  // Takes the block and cuts it into lines in one pass. A line ends at CR LF, at a CR alone or at
  // an LF alone, taken from left to right; what follows the last line end is the last line, and a
  // line end at the very end adds no empty line. The lines that begin with `marca` (at most 8
  // bytes; none when empty) are noted on the way, so that ProximaComPrefixo finds them without
  // looking at the others. Raises EOutOfMemory, std::length_error when `marca` is too long.
  explicit ListaDeLinhas(Bloco bloco, std::string_view marca = {});
  static ListaDeLinhas DeTexto(std::string_view texto);

  ListaDeLinhas(ListaDeLinhas&&) noexcept = default;
  ListaDeLinhas& operator=(ListaDeLinhas&&) noexcept = default;

  std::int64_t Contagem() const noexcept { return contagem_; }
  // Whether the block held a NUL byte when it was cut.
  bool TemNul() const noexcept { return nul_; }

  // The first line at or after i (i >= 0) that begins with `prefixo`, or Contagem() when there is
  // none. Looks only at the index when `prefixo` is the list's `marca`.
  std::int64_t ProximaComPrefixo(std::int64_t i, std::string_view prefixo) const;

  // Line i, without its line end. The view stays valid until line i is replaced or the list goes.
  // Raises EStringListError when i < 0 or i >= Contagem().
  std::string_view Linha(std::int64_t i) const;

  // Makes line i hold `linha` (which may be a view of any line of this list); the count and all
  // other lines stay. A line no longer than the one it replaces takes its place in the block, at
  // its end, so that the line end after it still follows it there.
  // Raises EStringListError when i is out of range, EOutOfMemory.
  void Substituir(std::int64_t i, std::string_view linha);

  // The text form: every line followed by CR LF, nothing else. Hands out runs of untouched CR LF
  // lines as single pieces straight from the block. Valid while the list lives and is not changed.
  class Texto final : public Conteudo {
   public:
    explicit Texto(const ListaDeLinhas& lista) : lista_(lista) {}
    std::uint64_t Tamanho() const override;
    void Reiniciar() override;
    std::size_t Proximos(std::string_view* pedacos, std::size_t maximo) override;

   private:
    const ListaDeLinhas& lista_;
    std::int64_t proxima_ = 0;
    bool falta_fim_ = false;  // the CR LF after the line before proxima_ is still to be handed out
  };

 private:
  // Each line takes one 64-bit word: its offset in the block (low 40 bits), its length (next 23
  // bits) and whether it begins with the mark (top bit). Longer lines, and replacements longer than
  // the line they replace, keep the length marker kFora and live in fora_.
  static constexpr int kBitsDeOffset = 40;
  static constexpr std::uint64_t kMascaraOffset = (std::uint64_t{1} << kBitsDeOffset) - 1;
  static constexpr std::uint64_t kFora = (std::uint64_t{1} << (63 - kBitsDeOffset)) - 1;
  static constexpr std::uint64_t kMarcada = std::uint64_t{1} << 63;
  // 2^20 words per chunk of the index. A chunk of a big list is 8 MiB, which the system gives in
  // large pages (four page faults instead of two thousand); a small list gets one chunk of as many
  // words as its block has bytes, of which it touches only what it uses.
  static constexpr int kBitsPorPedaco = 20;
  static constexpr std::size_t kPalavrasPorPedaco = std::size_t{1} << kBitsPorPedaco;

  static std::uint64_t TamanhoDe(std::uint64_t w) { return (w >> kBitsDeOffset) & kFora; }
  struct Fora {
    std::string_view vista;  // into the block, or into propria
    std::string propria;
  };

  std::uint64_t* Pedaco(std::size_t p) const { return reinterpret_cast<std::uint64_t*>(indice_[p].dados.get()); }
  std::uint64_t& Palavra(std::int64_t i) const {
    return Pedaco(static_cast<std::size_t>(i) >> kBitsPorPedaco)[static_cast<std::size_t>(i) & (kPalavrasPorPedaco - 1)];
  }
  std::uint64_t Marca(const char* linha, std::size_t tamanho) const;
  std::uint64_t MarcaFora(std::string_view linha) const;
  void Acrescentar(const char* linha, std::size_t tamanho);
  void AcrescentarDevagar(const char* linha, std::size_t tamanho);
  void Verificar(std::int64_t i) const;

  Bloco bloco_;
  std::int64_t contagem_ = 0;
  std::uint64_t bytesDasLinhas_ = 0;  // the lengths of all lines, for the size of the text form
  bool nul_ = false;
  // The mark as the first 8 bytes of a line are loaded, and which of those bytes it holds.
  std::uint64_t marca_ = 0;
  std::uint64_t mascaraDaMarca_ = 0;
  std::size_t tamanhoDaMarca_ = 0;
  // Chunks of fixed size, so that growing never copies the index and memory stays at 8 bytes a line.
  std::vector<Bloco> indice_;
  std::uint64_t* pedacoAtual_ = nullptr;  // the last chunk, where lines are appended
  std::unordered_map<std::int64_t, Fora> fora_;
};

}  // namespace dravo
