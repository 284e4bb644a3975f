// The status label as progress sink: every text taken at once, painting spaced out, the last text
// always painted.
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QVBoxLayout>

#include "ApoioDosTestes.h"
#include "RotuloDeProgresso.h"

using dravo::RotuloDeProgresso;

namespace {

// Counts the label's paintings and notes the text each one showed.
class Pinturas : public QObject {
 public:
  explicit Pinturas(RotuloDeProgresso* rotulo) : rotulo_(rotulo) { rotulo->installEventFilter(this); }
  int quantas = 0;
  QString ultimoTexto;

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::Paint) {
      ++quantas;
      ultimoTexto = rotulo_->text();
    }
    return false;
  }

 private:
  RotuloDeProgresso* rotulo_;
};

}  // namespace

class RotuloDeProgressoTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> janela_;
  RotuloDeProgresso* rotulo_ = nullptr;

 private slots:
  void init() {
    janela_ = std::make_unique<QWidget>();
    auto* disposicao = new QVBoxLayout(janela_.get());
    disposicao->setContentsMargins(0, 0, 0, 0);
    rotulo_ = new RotuloDeProgresso(janela_.get());
    rotulo_->setFont(QFont(QStringLiteral("Arial"), 12));
    disposicao->addWidget(rotulo_);
    disposicao->addStretch(1);
    janela_->resize(300, 100);
    janela_->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    QTest::qWait(2 * RotuloDeProgresso::kIntervaloMs);
  }
  void cleanup() { janela_.reset(); }

  // As a run uses it: one text per rewritten line, the pump between texts. text() follows every
  // text at once; the paintings are at most one per interval, and the last text is painted
  // without any further text arriving.
  void PintaNoMaximoUmaVezPorIntervaloESempreOUltimo() {
    Pinturas pinturas(rotulo_);
    QElapsedTimer relogio;
    relogio.start();
    int i = 0;
    while (relogio.elapsed() < 300) {
      const QByteArray texto = QByteArray::number(i) + "/999999";
      rotulo_->Receber(std::string_view(texto.constData(), static_cast<std::size_t>(texto.size())));
      QCOMPARE(rotulo_->text(), QString::fromLatin1(texto));
      QCoreApplication::processEvents();
      ++i;
    }
    const qint64 duracao = relogio.elapsed();
    QVERIFY2(i > 1000, "o laço mandou textos de menos para o teste dizer algo");
    QVERIFY(pinturas.quantas >= 2);
    QVERIFY2(pinturas.quantas <= duracao / RotuloDeProgresso::kIntervaloMs + 2,
             qPrintable(QStringLiteral("%1 pinturas em %2 ms").arg(pinturas.quantas).arg(duracao)));

    rotulo_->Receber("Terminado!");
    QTRY_COMPARE_WITH_TIMEOUT(pinturas.ultimoTexto, QStringLiteral("Terminado!"), 200);
  }

  // A text equal to the one shown changes nothing and asks for no painting.
  void TextoIgualNaoPinta() {
    rotulo_->setText(QStringLiteral("10/999"));
    QTest::qWait(3 * RotuloDeProgresso::kIntervaloMs);
    Pinturas pinturas(rotulo_);
    rotulo_->setText(QStringLiteral("10/999"));
    QTest::qWait(3 * RotuloDeProgresso::kIntervaloMs);
    QCOMPARE(pinturas.quantas, 0);
    rotulo_->setText(QStringLiteral("11/999"));
    QTRY_COMPARE(pinturas.ultimoTexto, QStringLiteral("11/999"));
  }

  // The run's bytes are in the locale's encoding (UTF-8 here).
  void RecebeBytesDaLocalidade() {
    rotulo_->Receber("Conclu\xc3\xad" "do");
    QCOMPARE(rotulo_->text(), QStringLiteral("Concluído"));
  }

  // One line of its font high, also when empty, and again after a font change; never wider than
  // its parent, whatever the text.
  void UmaLinhaDeAlturaESemPedirLargura() {
    QCOMPARE(rotulo_->text(), QString());
    QCOMPARE(rotulo_->height(), QFontMetrics(rotulo_->font()).height());
    rotulo_->setText(QString(500, u'9'));
    QTest::qWait(10);
    QCOMPARE(rotulo_->width(), janela_->width());
    QVERIFY(janela_->minimumSizeHint().width() < 300);
    rotulo_->setFont(QFont(QStringLiteral("Arial"), 24));
    QCOMPARE(rotulo_->height(), QFontMetrics(rotulo_->font()).height());
  }
};

DRAVO_TESTE_MAIN(RotuloDeProgressoTest)
#include "RotuloDeProgressoTest.moc"
