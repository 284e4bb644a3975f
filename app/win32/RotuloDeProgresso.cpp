/*
 * Throttles the label's painting. Receber stores the text, and PedirPintura either invalidates at
 * once or arms a one-shot timer for the rest of the interval; WM_PAINT runs Pintar, which stamps
 * the time and draws. The two flags keep at most one painting pending, whether invalidated or
 * waiting on the timer, so texts that arrive in between only replace texto_ and are shown by that
 * painting.
 */
#include "RotuloDeProgresso.h"

#include "RitmoDaBomba.h"
#include "Texto.h"

namespace dravo {

namespace {
constexpr UINT_PTR kTimerDaPintura = 1;
}

RotuloDeProgresso::RotuloDeProgresso(HWND pai, HFONT fonte) : fonte_(fonte) {
  WNDCLASSEXW classe = {};
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  Registrar(classe);

  // The line height is measured on the parent's DC with the label's font selected, and the old
  // object is put back before the DC is released.
  HDC dc = GetDC(pai);
  const HGDIOBJ antiga = SelectObject(dc, fonte_);
  TEXTMETRICW medidas;
  GetTextMetricsW(dc, &medidas);
  SelectObject(dc, antiga);
  ReleaseDC(pai, dc);
  altura_ = medidas.tmHeight;

  RECT cliente;
  GetClientRect(pai, &cliente);
  // As wide as the parent's client area; WM_SIZE of the parent keeps it so through Ajustar.
  if (!Criar(0, L"", WS_CHILD | WS_VISIBLE, 0, 0, cliente.right, altura_, pai, nullptr))
    throw ErroDoSistema("CreateWindowExW");
}

void RotuloDeProgresso::Receber(std::string_view texto) {
  if (texto == texto_) return;
  texto_.assign(texto);  // reuses the buffer: no allocation for texts of the same length or shorter
  PedirPintura();
}

std::wstring RotuloDeProgresso::Text() const { return ParaTela(texto_); }

void RotuloDeProgresso::Ajustar(int larguraDoPai) {
  SetWindowPos(Handle(), nullptr, 0, 0, larguraDoPai, altura_, SWP_NOZORDER | SWP_NOACTIVATE);
}

void RotuloDeProgresso::PedirPintura() {
  if (pinturaPedida_ || pinturaAdiada_) return;  // that painting will show this text
  const std::uint64_t agora = RelogioMonotonicoNs();
  // Before the first painting the whole interval counts as passed, so the first text is painted at
  // once.
  const std::uint64_t passou = jaPintou_ ? agora - ultimaPintura_ : kIntervaloNs;
  if (passou >= kIntervaloNs) {
    pinturaPedida_ = true;
    InvalidateRect(Handle(), nullptr, TRUE);
  } else {
    pinturaAdiada_ = true;
    // With an interval of 16 ms and 9.5 ms passed, the wait is 6,500,000 / 1,000,000 + 1 = 7 ms;
    // the +1 rounds up, so the wait is never shorter than what remains.
    SetTimer(Handle(), kTimerDaPintura, static_cast<UINT>((kIntervaloNs - passou) / 1'000'000 + 1), nullptr);
  }
}

void RotuloDeProgresso::Pintar() {
  // The flag and the time are set at the start of painting, so a text received from here on is
  // timed from this painting.
  pinturaPedida_ = false;
  jaPintou_ = true;
  ultimaPintura_ = RelogioMonotonicoNs();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  RECT area;
  GetClientRect(Handle(), &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const HGDIOBJ antiga = SelectObject(dc, fonte_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const std::wstring texto = Text();
  DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &area, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, antiga);
  EndPaint(Handle(), &ps);
}

LRESULT RotuloDeProgresso::TratarMensagem(UINT mensagem, WPARAM w, LPARAM l) {
  switch (mensagem) {
    case WM_PAINT:
      Pintar();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Pintar fills the background itself, in one go with the text
    case WM_TIMER:
      if (w == kTimerDaPintura) {
        // Killed on its first tick, so the timer fires once per postponed painting.
        KillTimer(Handle(), kTimerDaPintura);
        pinturaAdiada_ = false;
        pinturaPedida_ = true;
        InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
      }
      break;
  }
  return Padrao(mensagem, w, l);
}

}  // namespace dravo
