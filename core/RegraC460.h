// The C460 line rule: which lines of record C460 are corrected, and how.
#pragma once

#include <string>
#include <string_view>

namespace dravo {

// The first six bytes of every line the rule may rewrite.
inline constexpr std::string_view kPrefixoC460 = "|C460|";

// A line qualifies when its first six bytes are exactly "|C460|" and it holds, anywhere (the
// prefix included), a vertical bar, three "0" and one more decimal digit in a row. For a
// qualifying line, returns true and stores in `corrigida` the line with every "|000" replaced by
// "|", from left to right without overlaps; `corrigida` is then at least three bytes shorter. For
// any other line, returns false and leaves `corrigida` alone. Raises only on memory exhaustion.
bool CorrigirLinhaC460(std::string_view linha, std::string& corrigida);

}  // namespace dravo
