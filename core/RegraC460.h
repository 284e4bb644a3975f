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

// The same rule, writing the rewritten line at `destino` and its length in `tamanho` instead. Writes
// nothing for a line that does not qualify. The `legiveis` bytes from linha.data() on (at least
// linha.size()) may be read, which spares copying the end of the line. `destino` holds linha.size()
// bytes and lies apart from `linha`, or at its first byte or before it (the bytes may overlap):
// each byte is written after the byte it comes from was read. Allocates nothing.
bool CorrigirLinhaC460Em(std::string_view linha, std::size_t legiveis, char* destino, std::size_t& tamanho) noexcept;

}  // namespace dravo
