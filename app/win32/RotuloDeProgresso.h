// The status label, which is also the correction run's progress sink.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "DisposicaoDoForm1.h"
#include "JanelaBase.h"

namespace dravo {

// One centred line of plain text in a child window as high as one line of its font. Text() is
// always the last text received, but the label is painted at most about 60 times a second: a run
// sends a text for every rewritten line, and painting each one would cost far more than the
// rewrite itself. The last text is always painted within one such interval, with or without
// further texts. Texts are kept as the run's bytes (UTF-8) and decoded only when read or painted.
class RotuloDeProgresso : public JanelaBase<RotuloDeProgresso> {
 public:
  static constexpr const wchar_t* kClasse = L"DravoRotulo";
  // Shortest time between two paintings.
  static constexpr std::uint64_t kIntervaloNs = std::uint64_t{kIntervaloDePinturaMs} * 1'000'000;

  // Creates the label at the top of `pai`'s client area with `fonte` (not owned), empty.
  RotuloDeProgresso(HWND pai, HFONT fonte);

  // The progress sink: a text equal to the current one changes nothing.
  void Receber(std::string_view texto);
  std::wstring Text() const;

  // The height of one line of the label's font.
  int Altura() const { return altura_; }
  // Follows the width of the parent's client area.
  void Ajustar(int larguraDoPai);

  LRESULT TratarMensagem(UINT mensagem, WPARAM w, LPARAM l);

 private:
  void PedirPintura();
  void Pintar();

  HFONT fonte_;
  int altura_ = 0;
  std::string texto_;
  bool pinturaPedida_ = false;
  bool pinturaAdiada_ = false;
  bool jaPintou_ = false;
  std::uint64_t ultimaPintura_ = 0;
};

}  // namespace dravo
