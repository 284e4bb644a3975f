// Access keys of a menu: which character of each caption is underlined and chosen with Alt or,
// inside an open menu, alone. Captions are UTF-16, as both window toolkits hold them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dravo {

// For the captions of one menu level, in menu order (separators left out, disabled entries kept):
// each caption gets its first letter or digit whose capital form no earlier caption of the level
// has taken. Letters are those of ASCII and Latin-1, which every caption of this program is
// written in. Returns, for each caption, the position of its key in it, or -1 when none is left.
std::vector<std::ptrdiff_t> PosicoesDasTeclasDeAcesso(const std::vector<std::u16string_view>& legendas);

// The caption as a menu shows it with its key: every "&" doubled and a "&" before the key at
// `posicao` (none when it is -1).
std::u16string LegendaComTecla(std::u16string_view legenda, std::ptrdiff_t posicao);

}  // namespace dravo
