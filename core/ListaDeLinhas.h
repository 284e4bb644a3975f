// The line list: a file's lines in file order, held as one block with the lines as views into it.
#pragma once

#include <algorithm>
#include <bit>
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
  // Rewrites a line while the block is cut: returns false to leave it as it is, or writes the new
  // line, no longer than `linha`, at `destino` and stores its length in `tamanho`. `destino` is
  // linha.data() or lies before it, the bytes between may overlap, so the line must be written from
  // left to right, each byte after the byte it comes from has been read. The `legiveis` bytes from
  // linha.data() on may be read (the rest of the block), only the line's own written. Must not throw.
  using Reescrita = bool (*)(std::string_view linha, std::size_t legiveis, char* destino, std::size_t& tamanho) noexcept;

  // Takes the block and cuts it into lines in one pass. A line ends at CR LF, at a CR alone or at
  // an LF alone, taken from left to right; what follows the last line end is the last line, and a
  // line end at the very end adds no empty line. Raises EOutOfMemory.
  explicit ListaDeLinhas(Bloco bloco);
  // The same cut, and every line that begins with `marca` (1 to 8 bytes) is handed to `reescrever`
  // as it is reached: the list holds the line as it rewrote it, and ParaCadaReescrita finds it. The
  // text form is laid down in the block on the way, so that it goes out in few pieces. Raises
  // EOutOfMemory, std::length_error when `marca` is empty or too long.
  ListaDeLinhas(Bloco bloco, std::string_view marca, Reescrita reescrever);
  // Cuts a copy of `texto`; for building lists by hand.
  static ListaDeLinhas DeTexto(std::string_view texto);

  ListaDeLinhas(ListaDeLinhas&&) noexcept = default;
  ListaDeLinhas& operator=(ListaDeLinhas&&) noexcept = default;

  std::int64_t Contagem() const noexcept { return contagem_; }
  // Whether the block held a NUL byte when it was cut.
  bool TemNul() const noexcept { return nul_; }

  // Calls f(i) for every line i that the cut rewrote, in increasing order.
  template <typename F>
  void ParaCadaReescrita(F&& f) const;

  // Line i, without its line end. The view stays valid until line i is replaced or the list goes.
  // Raises EStringListError when i < 0 or i >= Contagem().
  std::string_view Linha(std::int64_t i) const;

  // Makes line i hold `linha` (which may be a view of any line of this list); the count and all
  // other lines stay. A line no longer than the one it replaces takes its place in the block, at
  // its end, so that the line end after it still follows it there.
  // Raises EStringListError when i is out of range, EOutOfMemory.
  void Substituir(std::int64_t i, std::string_view linha);

  // The text form: every line followed by CR LF, nothing else. Hands out what already stands in the
  // block as text form (the leading lines that do, then each run of lines followed by CR LF there)
  // as single pieces straight from the block. Valid while the list lives and is not changed.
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
  // bits) and whether the cut rewrote it (top bit). Longer lines, and replacements longer than
  // the line they replace, keep the length marker kFora and live in fora_.
  static constexpr int kBitsDeOffset = 40;
  static constexpr std::uint64_t kMascaraOffset = (std::uint64_t{1} << kBitsDeOffset) - 1;
  static constexpr std::uint64_t kFora = (std::uint64_t{1} << (63 - kBitsDeOffset)) - 1;
  static constexpr std::uint64_t kReescrita = std::uint64_t{1} << 63;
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
  bool ComecaComAMarca(const char* linha, std::size_t tamanho) const;
  template <bool kReescrevendo>
  void Cortar();
  void Acrescentar(const char* linha, std::size_t tamanho, std::uint64_t reescrita);
  void AcrescentarDevagar(const char* linha, std::size_t tamanho, std::uint64_t reescrita);
  void Reescrever(char* linha, std::size_t tamanho, std::size_t terminador);
  void PararTextoInicial(const char* linha);
  void Verificar(std::int64_t i) const;

  Bloco bloco_;
  std::int64_t contagem_ = 0;
  std::uint64_t bytesDasLinhas_ = 0;  // the lengths of all lines, for the size of the text form
  bool nul_ = false;
  // The first lines already stand at the start of the block as their text form, as one piece: a
  // file of CR LF lines, or a rewritten one, all of them.
  std::int64_t linhasEmTexto_ = 0;
  std::size_t bytesEmTexto_ = 0;
  bool textoInicialParado_ = false;  // while cutting: a line that does not was met
  // The mark as the first 8 bytes of a line are loaded, and which of those bytes it holds.
  std::uint64_t marca_ = 0;
  std::uint64_t mascaraDaMarca_ = 0;
  std::size_t tamanhoDaMarca_ = 0;
  Reescrita reescrever_ = nullptr;
  // While rewriting: how far the text form laid down so far lags behind the bytes read, and where
  // the run of lines begins that already stands as text form but is still to be moved by that much.
  std::size_t folga_ = 0;
  char* pendente_ = nullptr;
  // Chunks of fixed size, so that growing never copies the index and memory stays at 8 bytes a line.
  std::vector<Bloco> indice_;
  std::uint64_t* pedacoAtual_ = nullptr;  // the last chunk, where lines are appended
  std::unordered_map<std::int64_t, Fora> fora_;
};

template <typename F>
void ListaDeLinhas::ParaCadaReescrita(F&& f) const {
  // 64 words at a time into one mask, so that finding the rewritten lines costs no branch per line.
  for (std::int64_t grupo = 0; grupo < contagem_; grupo += 64) {
    const std::int64_t ate = std::min<std::int64_t>(64, contagem_ - grupo);
    const std::uint64_t* const palavras = &Palavra(grupo);  // groups of 64 never cross a chunk
    std::uint64_t reescritas = 0;
    for (std::int64_t k = 0; k < ate; ++k) reescritas |= (palavras[k] >> 63) << k;
    for (; reescritas != 0; reescritas &= reescritas - 1) f(grupo + std::countr_zero(reescritas));
  }
}

}  // namespace dravo
