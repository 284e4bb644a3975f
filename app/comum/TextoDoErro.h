// The text of the application-wide error box.
#pragma once

#include <string>
#include <string_view>

namespace dravo {

// The text shown for an error message: the message itself, with "." appended when its last byte,
// taken as unsigned, is above "." (0x2E). Works on the bytes, before they are decoded.
std::string TextoDoErro(std::string_view mensagem);

}  // namespace dravo
