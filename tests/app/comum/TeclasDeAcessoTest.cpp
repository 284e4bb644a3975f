#include <QTest>

#include "TeclasDeAcesso.h"

using dravo::LegendaComTecla;
using dravo::PosicoesDasTeclasDeAcesso;

class TeclasDeAcessoTest : public QObject {
  Q_OBJECT

 private slots:
  void PrimeiraLetraLivreDoNivel_data() {
    QTest::addColumn<QStringList>("legendas");
    QTest::addColumn<QList<qsizetype>>("posicoes");
    QTest::newRow("menu Arquivo: A, S, C, i") << QStringList{"Abrir", "Salvar", "Corrigir CPF C460", "Sair"}
                                              << QList<qsizetype>{0, 0, 0, 2};
    QTest::newRow("barra de menus") << QStringList{"Arquivo"} << QList<qsizetype>{0};
    QTest::newRow("maiúscula e minúscula são a mesma tecla")
        << QStringList{"abc", "Abc", "CBA"} << QList<qsizetype>{0, 1, 0};
    QTest::newRow("brancos e sinais não são teclas") << QStringList{"  -x", "X 2"} << QList<qsizetype>{3, 2};
    QTest::newRow("segunda letra") << QStringList{"ab", "ab"} << QList<qsizetype>{0, 1};
    QTest::newRow("sem letra livre") << QStringList{"ab", "ba", "a"} << QList<qsizetype>{0, 0, -1};
    QTest::newRow("legenda vazia") << QStringList{"", "e"} << QList<qsizetype>{-1, 0};
    QTest::newRow("letra acentuada") << QStringList{"ção", "Ção"} << QList<qsizetype>{0, 1};
  }
  void PrimeiraLetraLivreDoNivel() {
    QFETCH(QStringList, legendas);
    QFETCH(QList<qsizetype>, posicoes);
    const std::vector<qsizetype> obtidas = PosicoesDasTeclasDeAcesso(legendas);
    QCOMPARE(QList<qsizetype>(obtidas.begin(), obtidas.end()), posicoes);
  }

  void LegendaMarcada_data() {
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<qsizetype>("posicao");
    QTest::addColumn<QString>("marcada");
    QTest::newRow("primeira") << "Abrir" << qsizetype{0} << "&Abrir";
    QTest::newRow("terceira") << "Sair" << qsizetype{2} << "Sa&ir";
    QTest::newRow("sem tecla") << "Sair" << qsizetype{-1} << "Sair";
    QTest::newRow("& dobrado") << "A&B" << qsizetype{2} << "A&&&B";
  }
  void LegendaMarcada() {
    QFETCH(QString, legenda);
    QFETCH(qsizetype, posicao);
    QFETCH(QString, marcada);
    QCOMPARE(LegendaComTecla(legenda, posicao), marcada);
  }
};

QTEST_GUILESS_MAIN(TeclasDeAcessoTest)
#include "TeclasDeAcessoTest.moc"
