// The application object: its own window, which gives the program its one taskbar entry, the
// main loop, the message pump and the error box for every error a window lets escape.
#pragma once

#include <windows.h>

#include <string>

#include "JanelaBase.h"
#include "RitmoDaBomba.h"

namespace dravo {

class AplicacaoDravo : public JanelaBase<AplicacaoDravo> {
 public:
  static constexpr const wchar_t* kClasse = L"DravoAplicacao";

  // Creates the application window: zero size, hidden, titled "Correção Dravo", with the icon
  // MAINICON. One application object at a time.
  AplicacaoDravo();
  ~AplicacaoDravo();

  // The living application object.
  static AplicacaoDravo& Instancia();

  // The caption of every error box: the application window's current text.
  std::wstring Title() const;
  // MAINICON, shared by every window of the program; not to be destroyed.
  HICON Icone() const { return icone_; }
  HICON IconePequeno() const { return iconePequeno_; }

  // The main window and its shortcut keys (not owned), which every key press for it is first
  // offered to; null when it is gone.
  void DefinirMainForm(HWND formulario, HACCEL atalhos);

  // Shows the application as the start request `modo` (wWinMain's nCmdShow) asks: maximised,
  // minimised to its taskbar entry, or else normal at the main window's stored place.
  void Mostrar(int modo);

  // The main loop: takes and handles one message after another, waiting when none is pending,
  // until the quit request has been taken.
  void Run();

  // True once the quit request has been taken.
  bool Terminated() const { return terminado_; }

  // Posts the quit request and returns at once. Taken by the main loop, it ends it; taken by the
  // message pump during a command, it is only noted and the main loop ends once the command has
  // returned.
  void Terminate();

  // The message pump handed to the correction run: every pending message, without waiting, when
  // the pump's rhythm says it is time, and otherwise nothing.
  static void ProcessMessages();

  // Shows the error being handled (call only inside a catch block) in the error box, owned by the
  // active window of the program or else the main window. Never throws.
  void MostrarErroAtual() noexcept;

  // Minimising the main window minimises the whole application to its taskbar entry; restoring
  // the entry shows the main window again.
  void Minimizar();
  void Restaurar();

  // The pump's rhythm; tests give it a clock of their own.
  RitmoDaBomba& Ritmo() { return ritmo_; }

  LRESULT TratarMensagem(UINT mensagem, WPARAM w, LPARAM l);

 private:
  // Takes one pending message and handles it; false when none was pending.
  bool TratarUmaMensagem();

  HICON icone_ = nullptr;
  HICON iconePequeno_ = nullptr;
  HWND formulario_ = nullptr;
  HACCEL atalhos_ = nullptr;
  bool terminado_ = false;
  RitmoDaBomba ritmo_;
};

}  // namespace dravo
