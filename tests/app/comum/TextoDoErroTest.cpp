#include <QTest>
#include <string>

#include "ExibicaoDeErros.h"

class ExibicaoDeErrosTest : public QObject {
  Q_OBJECT

 private slots:
  void PontoFinal_data() {
    QTest::addColumn<QByteArray>("mensagem");
    QTest::addColumn<QByteArray>("texto");
    QTest::newRow("letra") << QByteArray("Stream write error") << QByteArray("Stream write error.");
    QTest::newRow("dígito") << QByteArray("List index out of bounds 7") << QByteArray("List index out of bounds 7.");
    QTest::newRow("barra") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("dois pontos") << QByteArray("a:") << QByteArray("a:.");
    QTest::newRow("interrogação") << QByteArray("a?") << QByteArray("a?.");
    QTest::newRow("byte acima de 0x7F") << QByteArray("n\xc3\xa3") << QByteArray("n\xc3\xa3.");
    QTest::newRow("ponto") << QByteArray("Fim.") << QByteArray("Fim.");
    QTest::newRow("exclamação") << QByteArray("Terminado!") << QByteArray("Terminado!");
    QTest::newRow("parêntese") << QByteArray("List index out of bounds (3)") << QByteArray("List index out of bounds (3)");
    QTest::newRow("aspas") << QByteArray("Cannot open file \"x\"") << QByteArray("Cannot open file \"x\"");
    QTest::newRow("branco") << QByteArray("a ") << QByteArray("a ");
    QTest::newRow("hífen (0x2D)") << QByteArray("a-") << QByteArray("a-");
    QTest::newRow("barra é 0x2F") << QByteArray("/") << QByteArray("/.");
    QTest::newRow("vazia") << QByteArray("") << QByteArray("");
  }
  void PontoFinal() {
    QFETCH(QByteArray, mensagem);
    QFETCH(QByteArray, texto);
    const std::string obtido = dravo::TextoDoErro(std::string_view(mensagem.constData(), mensagem.size()));
    QCOMPARE(QByteArray::fromStdString(obtido), texto);
  }
};

QTEST_GUILESS_MAIN(ExibicaoDeErrosTest)
#include "ExibicaoDeErrosTest.moc"
