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
  // line end at the very end adds no empty line. Raises EOutOfMemory.
  explicit ListaDeLinhas(Bloco bloco);
  // Cuts a copy of `texto`; for building lists by hand.
  static ListaDeLinhas DeTexto(std::string_view texto);

  ListaDeLinhas(ListaDeLinhas&&) noexcept = default;
  ListaDeLinhas& operator=(ListaDeLinhas&&) noexcept = default;

  std::int64_t Contagem() const noexcept { return contagem_; }

  // Line i, without its line end. The view stays valid until line i is replaced or the list goes.
  // Raises EStringListError when i < 0 or i >= Contagem().
  std::string_view Linha(std::int64_t i) const;

  // Makes line i hold `linha` (which may be a view of any line of this list); the count and all
  // other lines stay. A line no longer than the one it replaces takes its place in the block.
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
  // Each line takes one 64-bit word: its offset in the block (low 40 bits) and its length (high
  // 24 bits). Longer lines, and replacements longer than the line they replace, keep the length
  // marker kFora and live in fora_.
  static constexpr int kBitsDeOffset = 40;
  static constexpr std::uint64_t kMascaraOffset = (std::uint64_t{1} << kBitsDeOffset) - 1;
  static constexpr std::uint64_t kFora = (std::uint64_t{1} << (64 - kBitsDeOffset)) - 1;
  // 2^20 words per chunk of the index: each chunk costs the allocator one page more than its 8 MiB
  // (a 512 KiB chunk would cost one page in 128), and what a small list does not use of its chunk
  // is never touched, so it takes no memory.
  static constexpr int kBitsPorPedaco = 20;

  struct Fora {
    std::string_view vista;  // into the block, or into propria
    std::string propria;
  };

  std::uint64_t& Palavra(std::int64_t i) const {
    return indice_[static_cast<std::size_t>(i) >> kBitsPorPedaco]
                  [static_cast<std::size_t>(i) & ((std::size_t{1} << kBitsPorPedaco) - 1)];
  }
  void Acrescentar(std::size_t offset, std::size_t tamanho);
  void AcrescentarDevagar(std::size_t offset, std::size_t tamanho);
  void Verificar(std::int64_t i) const;

  Bloco bloco_;
  std::int64_t contagem_ = 0;
  // Chunks of fixed size, so that growing never copies the index and memory stays at 8 bytes a line.
  std::vector<std::unique_ptr<std::uint64_t[]>> indice_;
  std::unordered_map<std::int64_t, Fora> fora_;
};

}  // namespace dravo
