// What the window's tests share: answering modal dialogs as a person would, files to correct, and
// a main that builds the real application object.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QByteArray>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>

#include "AplicacaoDravo.h"

namespace dravo::teste {

// Answers modal dialogs in the order they open: each answer is given the next dialog that becomes
// the active modal widget, while it runs its own event loop (in the main loop or in a run's pump).
class RespostasAModais {
 public:
  using Resposta = std::function<void(QWidget* modal)>;

  RespostasAModais() {
    relogio_.setInterval(5);
    QObject::connect(&relogio_, &QTimer::timeout, [this] { Olhar(); });
    relogio_.start();
  }

  void Depois(Resposta resposta) { respostas_.push_back(std::move(resposta)); }
  bool TodasDadas() const { return respostas_.empty(); }
  int Dadas() const { return dadas_; }

 private:
  void Olhar() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == ultimo_.data() || respostas_.empty()) return;
    ultimo_ = modal;
    Resposta resposta = std::move(respostas_.front());
    respostas_.pop_front();
    ++dadas_;
    resposta(modal);
  }

  QTimer relogio_;
  std::deque<Resposta> respostas_;
  QPointer<QWidget> ultimo_;
  int dadas_ = 0;
};

// Types `caminho` into the file dialog's name field, as the user does (the focus there, so the typed
// name replaces the proposed file that the list still shows selected), and presses Open. A dialog
// that is still open afterwards is cancelled, so the test goes on and fails.
inline void EscolherNoDialogo(QWidget* modal, const QString& caminho) {
  auto* dialogo = qobject_cast<QFileDialog*>(modal);
  QVERIFY2(dialogo != nullptr, qPrintable(QStringLiteral("esperava o diálogo de arquivo, veio %1")
                                              .arg(QLatin1String(modal->metaObject()->className()))));
  struct Cancelar {
    QFileDialog* dialogo;
    ~Cancelar() {
      if (dialogo->isVisible()) dialogo->reject();
    }
  } cancelar{dialogo};
  auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* botoes = dialogo->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QVERIFY(nome != nullptr && botoes != nullptr && botoes->button(QDialogButtonBox::Open) != nullptr);
  QVERIFY(QTest::qWaitForWindowActive(dialogo));
  nome->setFocus();
  QTRY_VERIFY(nome->hasFocus());
  nome->setText(caminho);
  QTest::mouseClick(botoes->button(QDialogButtonBox::Open), Qt::LeftButton);
  QVERIFY2(!dialogo->isVisible(), qPrintable(QStringLiteral("o diálogo recusou %1").arg(caminho)));
}

// Shows the window and gives it the focus: shortcuts reach only the active window, and the offscreen
// platform gives the focus back to no window when a dialog closes.
inline void AtivarJanela(QWidget* janela) {
  janela->show();
  janela->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(janela));
}

inline void CancelarDialogo(QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }

// A fiscal file with `corrigiveis` C460 lines that lose their "|000" and some lines that keep
// every byte; its lines end in LF only, so the corrected file differs on every line.
struct ArquivoC460 {
  QByteArray original;
  QByteArray corrigido;

  explicit ArquivoC460(int corrigiveis) {
    Linha("|0000|017|0|01012024|31012024|LOJA|");
    for (int i = 0; i < corrigiveis; ++i) {
      const QByteArray n = QByteArray::number(i);
      Linha("|C405|01012024|1|" + n + "|");
      Linha("|C460|2D|00|" + n + "|01012024|10,00|0,00|0,00", "|000" + n.rightJustified(11, '0') + "|CONSUMIDOR|",
            "|" + n.rightJustified(11, '0') + "|CONSUMIDOR|");
      Linha("|C460|2D|02|" + n + "|01012024|0|0|0|0|");  // no "|000" and a digit: kept
    }
    Linha("|9999|" + QByteArray::number(3 * corrigiveis + 2) + "|");
  }

 private:
  void Linha(const QByteArray& inicio, const QByteArray& fimOriginal = {}, const QByteArray& fimCorrigido = {}) {
    original += inicio + fimOriginal + "\n";
    corrigido += inicio + (fimOriginal.isEmpty() ? fimOriginal : fimCorrigido) + "\r\n";
  }
};

inline QByteArray LerArquivo(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly)) return "(não abriu)";
  return arquivo.readAll();
}

inline bool GravarArquivo(const QString& caminho, const QByteArray& bytes) {
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(bytes) == bytes.size();
}

}  // namespace dravo::teste

namespace dravo::teste {

// A clock that moves on by the pump's whole interval at every reading, so that every call of the
// message pump handles the pending events: the tests follow a run call by call, with files small
// enough that the real clock would let the whole run pass between two of its passes.
inline std::uint64_t RelogioQueSaltaUmIntervalo() noexcept {
  static std::uint64_t agora = 0;
  return agora += RitmoDaBomba::kIntervaloNs;
}

}  // namespace dravo::teste

// Qt Test's main, with the program's own application object.
#define DRAVO_TESTE_MAIN(Classe)                                                                  \
  int main(int argc, char** argv) {                                                               \
    dravo::AplicacaoDravo aplicacao(argc, argv);                                                  \
    aplicacao.Ritmo() = dravo::RitmoDaBomba(&dravo::teste::RelogioQueSaltaUmIntervalo);           \
    Classe teste;                                                                                 \
    return QTest::qExec(&teste, argc, argv);                                                      \
  }
