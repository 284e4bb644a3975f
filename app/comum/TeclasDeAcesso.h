// Access keys of a menu: which character of each caption is underlined and chosen with Alt or,
// inside an open menu, alone.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dravo {

// For the captions of one menu level, in menu order (separators left out, disabled entries kept):
// each caption gets its first letter or digit whose capital form no earlier caption of the level
// has taken. Returns, for each caption, the position of its key in it, or -1 when none is left.
std::vector<qsizetype> PosicoesDasTeclasDeAcesso(const QStringList& legendas);

// The caption as Qt shows it: every "&" doubled and a "&" before the key at `posicao` (none
// when it is -1).
QString LegendaComTecla(const QString& legenda, qsizetype posicao);

}  // namespace dravo
