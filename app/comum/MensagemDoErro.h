// What the application-wide error box says for the error being handled.
#pragma once

#include <string>

namespace dravo {

// The message of the error being handled; call only inside a catch block. The program's own errors
// give their message, memory running out gives "Out of memory", any other standard error its
// what(), and anything else an empty message. Raises std::bad_alloc only if the copy itself fails.
std::string MensagemDoErroAtual();

}  // namespace dravo
