// One C++ object per window: a window class whose static window procedure finds its object
// through GWLP_USERDATA and hands every message to the object's TratarMensagem.
#pragma once

#include <windows.h>

namespace dravo {

// Shows the error being handled (call only inside a catch block) in the application's error box.
// Never throws. Every window procedure ends in it, so no exception reaches the system.
void MostrarErroDaMensagem() noexcept;

// Derivada provides `static constexpr const wchar_t* kClasse` and
// `LRESULT TratarMensagem(UINT, WPARAM, LPARAM)`, which may throw: the error is shown and the
// message answered with 0.
template <class Derivada>
class JanelaBase {
 public:
  JanelaBase(const JanelaBase&) = delete;
  JanelaBase& operator=(const JanelaBase&) = delete;

  HWND Handle() const { return hwnd_; }

 protected:
  JanelaBase() = default;
  // The window goes with its object; its last messages go to the default procedure, as the
  // object is half gone by then.
  ~JanelaBase() {
    if (hwnd_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
  }

  // Registers the class once per process: `modelo` with this procedure and Derivada::kClasse.
  static void Registrar(WNDCLASSEXW modelo) {
    modelo.cbSize = sizeof modelo;
    modelo.lpfnWndProc = &Procedimento;
    modelo.hInstance = GetModuleHandleW(nullptr);
    modelo.lpszClassName = Derivada::kClasse;
    WNDCLASSEXW existente;
    if (!GetClassInfoExW(modelo.hInstance, Derivada::kClasse, &existente)) RegisterClassExW(&modelo);
  }

  // Creates the window for this object; false when the system refuses.
  bool Criar(DWORD estiloEstendido, const wchar_t* titulo, DWORD estilo, int x, int y, int largura,
             int altura, HWND dono, HMENU menu) {
    CreateWindowExW(estiloEstendido, Derivada::kClasse, titulo, estilo, x, y, largura, altura, dono, menu,
                    GetModuleHandleW(nullptr), this);
    return hwnd_ != nullptr;
  }

  LRESULT Padrao(UINT mensagem, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd_, mensagem, w, l); }

 private:
  static LRESULT CALLBACK Procedimento(HWND hwnd, UINT mensagem, WPARAM w, LPARAM l) noexcept {
    JanelaBase* eu;
    if (mensagem == WM_NCCREATE) {
      eu = static_cast<JanelaBase*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
      eu->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(eu));
    } else {
      eu = reinterpret_cast<JanelaBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (eu == nullptr) return DefWindowProcW(hwnd, mensagem, w, l);
    if (mensagem == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      eu->hwnd_ = nullptr;
      return DefWindowProcW(hwnd, mensagem, w, l);
    }
    try {
      return static_cast<Derivada*>(eu)->TratarMensagem(mensagem, w, l);
    } catch (...) {
      MostrarErroDaMensagem();
      return 0;
    }
  }

  HWND hwnd_ = nullptr;
};

}  // namespace dravo
