// The main window as a person meets it: its settings, its menu, and the command with its dialog
// and its error box.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "ApoioDosTestes.h"
#include "Excecoes.h"
#include "RotuloDeProgresso.h"
#include "UDravo.h"

using dravo::TForm1;
using namespace dravo::teste;

namespace {

// Throws from its own event handler, like any handler that lets an error escape.
class LancaAoReceber : public QObject {
 protected:
  // Throws EWriteError only for a User event, so the exception leaves through the event loop;
  // every other event goes on to QObject's handler.
  bool event(QEvent* evento) override {
    if (evento->type() == QEvent::User) throw dravo::EWriteError();
    return QObject::event(evento);
  }
};

// Holds what the error box showed, copied before OK closes it, so the checks run after the modal
// loop has returned. The defaults (no icon, no buttons, not modal) fail every check when no box
// was read.
struct CaixaVista {
  QString titulo, texto;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  int botoes = 0;
  bool botaoOk = false;
  Qt::WindowModality modalidade = Qt::NonModal;
};

// Reads what the error box shows and presses its OK button.
void LerEFecharCaixa(QWidget* modal, CaixaVista& vista) {
  auto* caixa = qobject_cast<QMessageBox*>(modal);
  QVERIFY2(caixa != nullptr, "esperava a caixa de erro");
  vista.titulo = caixa->windowTitle();
  vista.texto = caixa->text();
  vista.icone = caixa->icon();
  // Counts the buttons so that a box with OK plus any other button fails the check for exactly one
  // button.
  vista.botoes = static_cast<int>(caixa->buttons().size());
  vista.botaoOk = caixa->button(QMessageBox::Ok) != nullptr;
  vista.modalidade = caixa->windowModality();
  // Pressing OK ends the box's own loop, so the command that showed it can return.
  QTest::mouseClick(caixa->button(QMessageBox::Ok), Qt::LeftButton);
}

}  // namespace

// Each test function gets a new window, already active, and a new temporary folder from init;
// cleanup drops both.
class JanelaTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<QTemporaryDir> pasta_;

  // Paths inside the temporary folder, so the files the runs rewrite disappear along with the
  // folder.
  QString Caminho(const QString& nome) const { return pasta_->filePath(nome); }

  // Activates the window first because shortcuts reach only the active window, and a closed dialog
  // leaves none active. The command runs inside keyClick, with its dialogs answered by the
  // RespostasAModais timer, so it has finished when this returns.
  void PressionarF1() {
    AtivarJanela(form_.get());
    QTest::keyClick(form_.get(), Qt::Key_F1);
  }

 private slots:
  void init() {
    pasta_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TForm1>();
    AtivarJanela(form_.get());
  }
  void cleanup() {
    form_.reset();
    pasta_.reset();
  }

  void JanelaComoGuardada() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Dravo"));
    QCOMPARE(form_->frameGeometry(), QRect(916, 440, 316, 123));
    QCOMPARE(form_->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form_->font().pointSize(), 8);
    // The window background takes the button color.
    QCOMPARE(form_->palette().color(QPalette::Window), form_->palette().color(QPalette::Button));
    // The menu bar must be drawn inside the window for the frame size and the menu tests to hold.
    QVERIFY(!form_->MainMenu1->isNativeMenuBar());
    QCOMPARE(form_->menuBar(), form_->MainMenu1);
    // Everything the window holds fits in its client area.
    QVERIFY(form_->minimumSizeHint().width() <= form_->width());
    QVERIFY(form_->minimumSizeHint().height() <= form_->height());
  }

  void RotuloNoTopoComUmaLinha() {
    dravo::RotuloDeProgresso* rotulo = form_->findChild<dravo::RotuloDeProgresso*>(QStringLiteral("Label1"));
    QCOMPARE(rotulo, form_->Label1);
    QCOMPARE(rotulo->text(), QString());
    QCOMPARE(rotulo->font().family(), QStringLiteral("Arial"));
    QCOMPARE(rotulo->font().pointSize(), 12);
    // The label is exactly one line of its font high.
    QCOMPARE(rotulo->height(), QFontMetrics(rotulo->font()).height());
    const QWidget* cliente = form_->centralWidget();
    // The label's top-left corner is the client area's, and its width spans the whole client area,
    // which is as wide as the window.
    QCOMPARE(rotulo->mapTo(form_.get(), QPoint(0, 0)), cliente->mapTo(form_.get(), QPoint(0, 0)));
    QCOMPARE(rotulo->width(), cliente->width());
    QCOMPARE(cliente->width(), form_->width());

    form_->resize(500, 200);
    // QTRY because the layout applies the new width only while events are processed.
    QTRY_COMPARE(rotulo->width(), 500);
    QCOMPARE(rotulo->height(), QFontMetrics(rotulo->font()).height());
  }

  void IconeComTresImagensComAlfa() {
    const QIcon icone = QApplication::windowIcon();
    QList<QSize> tamanhos = icone.availableSizes();
    // Sorted by width so that the comparison does not depend on the order in which the icon lists
    // its sizes.
    std::sort(tamanhos.begin(), tamanhos.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(tamanhos, (QList<QSize>{{32, 32}, {48, 48}, {256, 256}}));
    for (const QSize& tamanho : tamanhos) {
      const QImage imagem = icone.pixmap(tamanho).toImage();
      QVERIFY(imagem.hasAlphaChannel());
      QCOMPARE(qAlpha(imagem.pixel(0, 0)), 0);  // the rounded corner lets the desktop show through
    }
  }

  void MenuComoNaTabela() {
    QCOMPARE(form_->MainMenu1->actions().size(), 1);
    QAction* arquivo = form_->MainMenu1->actions().first();
    QCOMPARE(arquivo, form_->Arquivo1->menuAction());
    QCOMPARE(arquivo->text(), QStringLiteral("&Arquivo"));
    QVERIFY(arquivo->isEnabled());

    struct Entrada {
      QAction* acao;
      const char* nome;
      const char* legenda;  // null for a separator
      bool habilitada;
      QKeySequence atalho;
    };
    // The table follows the menu's order. Abrir and Salvar are disabled but keep their Ctrl
    // shortcuts, while the separators N2 and N1 are enabled and have no shortcut.
    const Entrada tabela[] = {
        {form_->Abrior1, "Abrior1", "&Abrir", false, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {form_->Salvar1, "Salvar1", "&Salvar", false, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {form_->N2, "N2", nullptr, true, {}},
        {form_->CorrigirCPFC4601, "CorrigirCPFC4601", "&Corrigir CPF C460", true, QKeySequence(Qt::Key_F1)},
        {form_->N1, "N1", nullptr, true, {}},
        {form_->Sair1, "Sair1", "Sa&ir", true, QKeySequence(Qt::ALT | Qt::Key_F4)},
    };
    const QList<QAction*> acoes = form_->Arquivo1->actions();
    // The count is compared first, so the loop never reads past the end of the table.
    QCOMPARE(acoes.size(), qsizetype{std::size(tabela)});
    for (qsizetype i = 0; i < acoes.size(); ++i) {
      const Entrada& esperada = tabela[i];
      // Tags each failure with the entry's object name.
      const QByteArray onde = QByteArray("entrada ") + esperada.nome;
      QVERIFY2(acoes[i] == esperada.acao, onde);
      QVERIFY2(acoes[i]->objectName() == QLatin1String(esperada.nome), onde);
      // An entry is a separator exactly when its table caption is null.
      QVERIFY2(acoes[i]->isSeparator() == (esperada.legenda == nullptr), onde);
      if (esperada.legenda != nullptr) QVERIFY2(acoes[i]->text() == QLatin1String(esperada.legenda), onde);
      QVERIFY2(acoes[i]->isEnabled() == esperada.habilitada, onde);
      QVERIFY2(acoes[i]->shortcut() == esperada.atalho, onde);
    }
  }

  void CtrlAECtrlSNaoFazemNada() {
    QSignalSpy abrir(form_->Abrior1, &QAction::triggered);
    QSignalSpy salvar(form_->Salvar1, &QAction::triggered);
    // Both actions are disabled, so these shortcuts must trigger nothing, open no dialog and leave
    // the label empty.
    QTest::keyClick(form_.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    // Gives any queued triggering time to run before the spies are counted.
    QTest::qWait(50);
    QCOMPARE(abrir.size(), 0);
    QCOMPARE(salvar.size(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(form_->Label1->text(), QString());
  }

  void F1AbreODialogoDeArquivo() {
    RespostasAModais respostas;
    struct {
      bool naoNativo = false, qualquerNome = false, umSo = false, paraAbrir = false;
      QStringList filtros;
      Qt::WindowModality modalidade = Qt::NonModal;
    } visto;
    respostas.Depois([&](QWidget* modal) {
      auto* dialogo = qobject_cast<QFileDialog*>(modal);
      if (dialogo != nullptr) {
        // The dialog must be Qt's own widget: only then is it the active modal widget that
        // RespostasAModais sees, and only then has it the fileNameEdit field that
        // EscolherNoDialogo types into.
        visto.naoNativo = dialogo->testOption(QFileDialog::DontUseNativeDialog);
        // AnyFile lets a name that does not exist pass the dialog, which
        // ArquivoInexistenteMostraACaixaDeErro relies on.
        visto.qualquerNome = dialogo->fileMode() == QFileDialog::AnyFile;
        visto.paraAbrir = dialogo->acceptMode() == QFileDialog::AcceptOpen;
        visto.filtros = dialogo->nameFilters();
        visto.modalidade = dialogo->windowModality();
      }
      CancelarDialogo(modal);
    });
    PressionarF1();
    QVERIFY(respostas.TodasDadas());
    QVERIFY(visto.naoNativo);
    QVERIFY(visto.qualquerNome);
    QVERIFY(visto.paraAbrir);
    QCOMPARE(visto.filtros, QStringList{QStringLiteral("All Files (*)")});
    QCOMPARE(visto.modalidade, Qt::ApplicationModal);
  }

  // Keys pressed with the menu open belong to the menu: F1 does not run the command there.
  void F1ComOMenuAbertoNaoFazNada() {
    QSignalSpy corrigir(form_->CorrigirCPFC4601, &QAction::triggered);
    // Opens the Arquivo popup the way a click on its title would; QTRY waits until it is shown.
    form_->MainMenu1->setActiveAction(form_->Arquivo1->menuAction());
    QTRY_VERIFY(form_->Arquivo1->isVisible());
    // The popup now holds the keyboard, so F1 goes to the menu and not to the window's shortcut.
    QCOMPARE(QApplication::activePopupWidget(), form_->Arquivo1);
    QTest::keyClick(form_->Arquivo1, Qt::Key_F1);
    QTest::qWait(50);
    QCOMPARE(corrigir.size(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    form_->Arquivo1->close();
    QTRY_VERIFY(!form_->Arquivo1->isVisible());

    // The same key, menu closed: the command runs.
    RespostasAModais respostas;
    // With the menu closed, the same key triggers the command exactly once; its dialog is
    // cancelled by the queued answer.
    respostas.Depois(CancelarDialogo);
    PressionarF1();
    QCOMPARE(corrigir.size(), 1);
  }

  // The access key of the entry, with the menu open, chooses it.
  void TeclaDeAcessoEscolheAEntrada() {
    QSignalSpy corrigir(form_->CorrigirCPFC4601, &QAction::triggered);
    RespostasAModais respostas;
    respostas.Depois(CancelarDialogo);
    form_->MainMenu1->setActiveAction(form_->Arquivo1->menuAction());
    QTRY_VERIFY(form_->Arquivo1->isVisible());
    // C is the key marked in "&Corrigir CPF C460". QTRY is needed because the action fires only
    // after the popup handles the key.
    QTest::keyClick(form_->Arquivo1, Qt::Key_C);
    QTRY_COMPARE(corrigir.size(), 1);
    QVERIFY(respostas.TodasDadas());
  }

  void ArquivoConfirmadoECorrigido() {
    // Forty correctable lines. Since the run finishes inside PressionarF1, the label and the file
    // are checked right after it with no wait.
    const ArquivoC460 arquivo(40);
    const QString caminho = Caminho(QStringLiteral("efd.txt"));
    QVERIFY(GravarArquivo(caminho, arquivo.original));
    RespostasAModais respostas;
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, caminho); });
    PressionarF1();
    QVERIFY(respostas.TodasDadas());
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
    QCOMPARE(LerArquivo(caminho), arquivo.corrigido);
  }

  // Cancelling changes nothing: neither the label (empty, or the text of an earlier run) nor a file,
  // and the dialog proposes the last confirmed path again.
  void CancelarNaoMudaNadaEPropoeAUltimaEscolha() {
    const ArquivoC460 arquivo(3);
    const QString caminho = Caminho(QStringLiteral("efd.txt"));
    QVERIFY(GravarArquivo(caminho, arquivo.original));
    QStringList propostas;
    const auto cancelarAnotando = [&](QWidget* modal) {
      // A dialog without the name field adds no proposal, and the count check below then fails.
      if (auto* nome = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        auto* dialogo = qobject_cast<QFileDialog*>(modal);
        // The proposal is the dialog's folder joined with the text of the name field, which is
        // what a user confirming it would open.
        propostas.append(QDir(dialogo->directory()).filePath(nome->text()));
      }
      CancelarDialogo(modal);
    };
    RespostasAModais respostas;
    respostas.Depois(cancelarAnotando);
    PressionarF1();
    QCOMPARE(form_->Label1->text(), QString());
    QCOMPARE(LerArquivo(caminho), arquivo.original);

    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, caminho); });
    PressionarF1();
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
    // Puts the original bytes back, so the later checks show that the cancellations leave the file
    // untouched.
    QVERIFY(GravarArquivo(caminho, arquivo.original));

    respostas.Depois(cancelarAnotando);
    // Two answers are queued for the two F1 presses that follow; each answer goes to the next
    // dialog that opens.
    respostas.Depois(cancelarAnotando);
    PressionarF1();
    PressionarF1();
    QVERIFY(respostas.TodasDadas());
    // Cancelling keeps the text of the earlier run and writes nothing over it.
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
    QCOMPARE(LerArquivo(caminho), arquivo.original);
    // One proposal per cancelled dialog. The first one, from before any confirmation, is not
    // checked; both later ones must be the confirmed path.
    QCOMPARE(propostas.size(), 3);
    QCOMPARE(propostas[1], caminho);
    QCOMPARE(propostas[2], caminho);
  }

  // A missing file is accepted by the dialog; the run cannot read it and the error box says so,
  // with one full stop; afterwards the window works as before.
  void ArquivoInexistenteMostraACaixaDeErro() {
    // The folder does not exist, so opening the file fails with ENOENT.
    const QString inexistente = Caminho(QStringLiteral("pasta que não há/efd.txt"));
    // A known text, to show that a failed run leaves the label as it was.
    form_->Label1->setText(QStringLiteral("antes"));
    CaixaVista caixa;
    RespostasAModais respostas;
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, inexistente); });
    respostas.Depois([&](QWidget* modal) { LerEFecharCaixa(modal, caixa); });
    PressionarF1();
    QVERIFY(respostas.TodasDadas());

    // The cause is the system's text for ENOENT in the local encoding. The expected text is then
    // the message, one full stop, the cause and one final full stop.
    const QString causa = QString::fromLocal8Bit(std::strerror(ENOENT));
    QCOMPARE(caixa.texto, QStringLiteral("Cannot open file \"%1\". %2.").arg(inexistente, causa));
    QCOMPARE(caixa.titulo, QStringLiteral("Correção Dravo"));
    QCOMPARE(caixa.icone, QMessageBox::Critical);
    QCOMPARE(caixa.botoes, 1);
    QVERIFY(caixa.botaoOk);
    QCOMPARE(caixa.modalidade, Qt::ApplicationModal);
    QCOMPARE(form_->Label1->text(), QStringLiteral("antes"));
    QVERIFY(form_->isVisible());

    // After the error box, a new run on a real file still corrects it and reports "Terminado!".
    const ArquivoC460 arquivo(2);
    const QString caminho = Caminho(QStringLiteral("efd.txt"));
    QVERIFY(GravarArquivo(caminho, arquivo.original));
    respostas.Depois([&](QWidget* modal) { EscolherNoDialogo(modal, caminho); });
    PressionarF1();
    QCOMPARE(LerArquivo(caminho), arquivo.corrigido);
    QCOMPARE(form_->Label1->text(), QStringLiteral("Terminado!"));
  }

  // Any event handler's error reaches the box, and the program goes on.
  void ErroDeOutroManipuladorVaiParaACaixa() {
    LancaAoReceber objeto;
    CaixaVista caixa;
    RespostasAModais respostas;
    respostas.Depois([&](QWidget* modal) { LerEFecharCaixa(modal, caixa); });
    // The exception is thrown when the event is delivered, which happens only during event
    // processing; hence QTRY on the answers and on the text.
    QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
    QTRY_VERIFY(respostas.TodasDadas());
    // The exception's message reaches the box with a full stop added.
    QTRY_COMPARE(caixa.texto, QStringLiteral("Stream write error."));
    QCOMPARE(caixa.titulo, QStringLiteral("Correção Dravo"));
    QCOMPARE(caixa.icone, QMessageBox::Critical);
    // After OK, no modal widget remains and the window stays shown.
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form_->isVisible());
  }
};

// Builds the program's application object with the clock that jumps one pump interval per reading,
// then runs these test functions.
DRAVO_TESTE_MAIN(JanelaTest)
#include "JanelaTest.moc"
