#include "TeclasDeAcesso.h"

#include <QSet>

namespace dravo {

std::vector<qsizetype> PosicoesDasTeclasDeAcesso(const QStringList& legendas) {
  std::vector<qsizetype> posicoes;
  posicoes.reserve(static_cast<std::size_t>(legendas.size()));
  QSet<QChar> tomadas;
  for (const QString& legenda : legendas) {
    qsizetype posicao = -1;
    for (qsizetype i = 0; i < legenda.size(); ++i) {
      const QChar c = legenda.at(i);
      if (c.isLetterOrNumber() && !tomadas.contains(c.toUpper())) {
        posicao = i;
        tomadas.insert(c.toUpper());
        break;
      }
    }
    posicoes.push_back(posicao);
  }
  return posicoes;
}

QString LegendaComTecla(const QString& legenda, qsizetype posicao) {
  QString resultado;
  resultado.reserve(legenda.size() + 2);
  for (qsizetype i = 0; i < legenda.size(); ++i) {
    if (i == posicao) resultado += u'&';
    if (legenda.at(i) == u'&') resultado += u'&';
    resultado += legenda.at(i);
  }
  return resultado;
}

}  // namespace dravo
