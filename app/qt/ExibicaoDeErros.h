// The application-wide error display: one message box per error that escapes a command or any
// other event handler.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace dravo {

// Shows TextoDoErro(mensagem), decoded from the locale's 8-bit encoding, in a message box with
// `titulo` as caption, the critical icon and one OK button, modal for the whole application, and
// returns once it has been closed. `dono` (may be null) is the window the box stands over.
void ExibirErro(const QString& titulo, std::string_view mensagem, QWidget* dono);

}  // namespace dravo
