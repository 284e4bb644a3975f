// The application object: title, icon, the quit request and the safety net that shows every error
// an event handler lets escape.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

#include "RitmoDaBomba.h"

namespace dravo {

class AplicacaoDravo : public QApplication {
 public:
  // Sets the application up: its title "Correção Dravo", its icon MAINICON, and the ASCII names
  // the desktop matches with the desktop entry "dravo.desktop".
  AplicacaoDravo(int& argc, char** argv);

  // The running application object.
  static AplicacaoDravo& Instancia();

  // The caption of every error box, and the desktop's name for the program.
  const QString& Title() const { return titulo_; }

  // True once the quit request has been taken.
  bool Terminated() const { return terminado_; }

  // Posts the quit request and returns at once. When it is taken outside any command the main loop
  // stops; taken while a command runs (inside its message pump) it is only noted, and the main loop
  // stops once the outermost command has returned.
  void PedirSaida();

  // Runs one command: every error it lets escape is shown by MostrarErroAtual and goes no further.
  void ExecutarComando(const std::function<void()>& comando);

  // Shows the error being handled (call only inside a catch block) in the error box. Never throws.
  void MostrarErroAtual() noexcept;

  // The message pump handed to the correction run: every pending event, no waiting, when the
  // pump's rhythm says it is time, and otherwise nothing.
  static void ProcessMessages();

  // The pump's rhythm; tests give it a clock of their own.
  RitmoDaBomba& Ritmo() { return ritmo_; }

  // Delivers every event; an error that escapes its handling is shown here, where the event was
  // handled, and Qt never sees it.
  bool notify(QObject* destino, QEvent* evento) override;

 private:
  void TomarPedidoDeSaida();

  QString titulo_;
  bool terminado_ = false;
  int comandosEmCurso_ = 0;
  RitmoDaBomba ritmo_;
};

}  // namespace dravo
