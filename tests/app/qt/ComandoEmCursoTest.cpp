// What the window does while a correction run works: it stays live inside the run's message pump,
// where a second command runs to its end and a quit request is only noted.
#include <QAction>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "ApoioDosTestes.h"
#include "RotuloDeProgresso.h"
#include "UDravo.h"

using dravo::AplicacaoDravo;
using dravo::TForm1;
using namespace dravo::teste;

namespace {

// Calls `olhar` on every turn of event processing: in the main loop, in a dialog's loop and in
// every call of a run's message pump.
class AcadaVolta {
 public:
  explicit AcadaVolta(std::function<void()> olhar) {
    relogio_.setInterval(0);
    QObject::connect(&relogio_, &QTimer::timeout, std::move(olhar));
    relogio_.start();
  }

 private:
  QTimer relogio_;
};

QString UltimoIndice(int corrigiveis) { return QStringLiteral("/%1").arg(3 * corrigiveis + 1); }

}  // namespace

class ComandoEmCursoTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<QTemporaryDir> pasta_;

  QString Caminho(const QString& nome) const { return pasta_->filePath(nome); }

  // Sends a key to the window as the user would, on the next turn of event processing, giving the
  // window the focus first when a dialog had it: returns false while the window still waits for it.
  bool Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    if (QApplication::activeWindow() != form_.get()) {
      form_->activateWindow();
      return false;
    }
    QTimer::singleShot(0, form_.get(), [this, tecla, modificadores] { QTest::keyClick(form_.get(), tecla, modificadores); });
    return true;
  }

 private slots:
  void init() {
    // Once taken, the quit request stays noted for the life of the process.
    if (AplicacaoDravo::Instancia().Terminated())
      QSKIP("needs a process of its own: an earlier test function has already asked to quit");
    pasta_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TForm1>();
    AtivarJanela(form_.get());
  }
  void cleanup() {
    form_.reset();
    pasta_.reset();
  }

  // F1 inside the pump: the second run goes to its end, file written, before the first goes on.
  void SegundoComandoDentroDaBombaVaiAteOFim() {
    const ArquivoC460 a(2000), b(30);
    const QString caminhoA = Caminho(QStringLiteral("a.txt")), caminhoB = Caminho(QStringLiteral("b.txt"));
    QVERIFY(GravarArquivo(caminhoA, a.original));
    QVERIFY(GravarArquivo(caminhoB, b.original));
    RespostasAModais respostas;
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, caminhoA); });
    respostas.Depois([&](QWidget* modal) {
      // The first run waits in its pump: its file is not written yet.
      QCOMPARE(LerArquivo(caminhoA), a.original);
      EscolherNoDialogo(modal, caminhoB);
    });

    QString trechos;  // one letter per stretch of pump calls: A for the first run, B for the second
    bool f1Enviado = false, bRetomouComOArquivoGravado = false, aAindaSemGravar = false;
    AcadaVolta volta([&] {
      const QString texto = form_->Label1->text();
      const QChar qual = texto.endsWith(UltimoIndice(2000)) ? u'A' : texto.endsWith(UltimoIndice(30)) ? u'B' : u'-';
      if (qual == u'-') return;
      if (trechos.isEmpty() || trechos.back() != qual) {
        if (qual == u'A' && trechos.endsWith(u'B')) {
          bRetomouComOArquivoGravado = LerArquivo(caminhoB) == b.corrigido;
          aAindaSemGravar = LerArquivo(caminhoA) == a.original;
        }
        trechos += qual;
      }
      if (qual == u'A' && !f1Enviado) f1Enviado = Tecla(Qt::Key_F1);
    });

    QTest::keyClick(form_.get(), Qt::Key_F1);
    QVERIFY(respostas.TodasDadas());
    QCOMPARE(trechos, QStringLiteral("ABA"));
    QVERIFY(bRetomouComOArquivoGravado);
    QVERIFY(aAindaSemGravar);
    QCOMPARE(LerArquivo(caminhoA), a.corrigido);
    QCOMPARE(LerArquivo(caminhoB), b.corrigido);
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
  }

  // "Sair", Alt+F4 and the close box during a run: the window stays, the run writes its file and
  // sends "Terminado!", and only then does the main loop end, with exit code 0.
  void PedidoDeSaidaDuranteACorrecao_data() {
    QTest::addColumn<int>("como");
    QTest::newRow("Sair") << 0;
    QTest::newRow("Alt+F4") << 1;
    QTest::newRow("caixa de fechar") << 2;
  }
  void PedidoDeSaidaDuranteACorrecao() {
    QFETCH(int, como);
    const ArquivoC460 a(2000);
    const QString caminho = Caminho(QStringLiteral("a.txt"));
    QVERIFY(GravarArquivo(caminho, a.original));
    RespostasAModais respostas;
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, caminho); });

    bool pedido = false, sempreVisivel = true;
    int voltasDepoisDoPedido = 0;
    AcadaVolta volta([&] {
      if (!form_->Label1->text().endsWith(UltimoIndice(2000))) return;
      if (pedido) {
        ++voltasDepoisDoPedido;
        sempreVisivel = sempreVisivel && form_->isVisible();
        QVERIFY(AplicacaoDravo::Instancia().Terminated() || voltasDepoisDoPedido < 3);
        return;
      }
      if (como == 0) {
        form_->Sair1->trigger();
        pedido = true;
      } else if (como == 1) {
        pedido = Tecla(Qt::Key_F4, Qt::AltModifier);
      } else {
        form_->close();
        pedido = true;
      }
    });

    QTimer::singleShot(0, form_.get(), [&] { QTest::keyClick(form_.get(), Qt::Key_F1); });
    const int codigo = QCoreApplication::exec();
    QCOMPARE(codigo, 0);
    QVERIFY(pedido);
    QVERIFY(AplicacaoDravo::Instancia().Terminated());
    QVERIFY(voltasDepoisDoPedido > 100);
    QVERIFY(sempreVisivel);
    QCOMPARE(LerArquivo(caminho), a.corrigido);
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
  }

  // After the quit request, modal dialogs still work: the file dialog opened by F1 inside the pump
  // shows and takes a name, and the error box of that second run is shown until OK.
  void DialogosDepoisDoPedidoDeSaida() {
    const ArquivoC460 a(2000);
    const QString caminho = Caminho(QStringLiteral("a.txt"));
    const QString inexistente = Caminho(QStringLiteral("nada.txt"));
    QVERIFY(GravarArquivo(caminho, a.original));
    RespostasAModais respostas;
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, caminho); });
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, inexistente); });
    QString textoDaCaixa;
    respostas.Depois([&](QWidget* modal) {
      auto* caixa = qobject_cast<QMessageBox*>(modal);
      QVERIFY(caixa != nullptr);
      textoDaCaixa = caixa->text();
      QTest::mouseClick(caixa->button(QMessageBox::Ok), Qt::LeftButton);
    });

    int passo = 0;
    AcadaVolta volta([&] {
      if (!form_->Label1->text().endsWith(UltimoIndice(2000))) return;
      if (passo == 0) {
        form_->Sair1->trigger();
        passo = 1;
      } else if (passo == 1 && AplicacaoDravo::Instancia().Terminated()) {
        if (Tecla(Qt::Key_F1)) passo = 2;
      }
    });

    QTimer::singleShot(0, form_.get(), [&] { QTest::keyClick(form_.get(), Qt::Key_F1); });
    QVERIFY(!AplicacaoDravo::Instancia().Terminated());
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(passo, 2);
    QCOMPARE(respostas.Dadas(), 3);
    QVERIFY(textoDaCaixa.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(inexistente)));
    QCOMPARE(LerArquivo(caminho), a.corrigido);
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
  }

  // Idle, the quit request ends the main loop at once, with no question.
  void PedidoDeSaidaSemCorrecao_data() {
    QTest::addColumn<bool>("fechar");
    QTest::newRow("Sair") << false;
    QTest::newRow("caixa de fechar") << true;
  }
  void PedidoDeSaidaSemCorrecao() {
    QFETCH(bool, fechar);
    QTimer::singleShot(0, form_.get(), [&] {
      if (fechar)
        form_->close();
      else
        form_->Sair1->trigger();
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(AplicacaoDravo::Instancia().Terminated());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(form_->Label1->text(), QString());
  }
};

DRAVO_TESTE_MAIN(ComandoEmCursoTest)
#include "ComandoEmCursoTest.moc"
