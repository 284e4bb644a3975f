#include "AplicacaoDravo.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMetaObject>
#include <QTranslator>

#include "DisposicaoDoForm1.h"
#include "ExibicaoDeErros.h"
#include "MensagemDoErro.h"

namespace dravo {

AplicacaoDravo::AplicacaoDravo(int& argc, char** argv)
    : QApplication(argc, argv), titulo_(QString::fromUtf16(kTituloDaAplicacao.data(), static_cast<qsizetype>(kTituloDaAplicacao.size()))) {
  // The class part of WM_CLASS and the Wayland app id come from these; they stay ASCII so the
  // desktop entry's StartupWMClass and file name match them. The display name is left unset: Qt
  // would append it to every window title.
  setApplicationName(QStringLiteral("Dravo"));
  setDesktopFileName(QStringLiteral("dravo"));
  // Windows end only through the quit request, never because the last one closed.
  setQuitOnLastWindowClosed(false);

  QIcon icone;
  for (const char* tamanho : {"256", "48", "32"})
    icone.addFile(QStringLiteral(":/MAINICON/%1.png").arg(QLatin1String(tamanho)));
  setWindowIcon(icone);

  // Qt's own texts (the file dialog, the OK button) in the user's language, as a system dialog
  // would be; without the translations they stay in English.
  auto* traducao = new QTranslator(this);
  if (traducao->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(traducao);
}

AplicacaoDravo& AplicacaoDravo::Instancia() {
  return *static_cast<AplicacaoDravo*>(QCoreApplication::instance());
}

void AplicacaoDravo::PedirSaida() {
  QMetaObject::invokeMethod(this, &AplicacaoDravo::TomarPedidoDeSaida, Qt::QueuedConnection);
}

void AplicacaoDravo::TomarPedidoDeSaida() {
  terminado_ = true;
  // Not QCoreApplication::exit() during a command: after it every modal dialog returns at once,
  // so the run's own error box, or a file dialog opened in its pump, would never be seen.
  if (comandosEmCurso_ == 0) exit(0);
}

void AplicacaoDravo::ExecutarComando(const std::function<void()>& comando) {
  ++comandosEmCurso_;
  try {
    comando();
  } catch (...) {
    MostrarErroAtual();
  }
  if (--comandosEmCurso_ == 0 && terminado_) exit(0);
}

namespace {

// The window the box stands over: the one the user works in, or else the main window.
QWidget* JanelaDaCaixa() {
  if (QWidget* ativa = QApplication::activeWindow()) return ativa;
  for (QWidget* janela : QApplication::topLevelWidgets())
    if (janela->isVisible() && qobject_cast<QMainWindow*>(janela) != nullptr) return janela;
  return nullptr;
}

}  // namespace

void AplicacaoDravo::MostrarErroAtual() noexcept {
  try {
    QWidget* const dono = JanelaDaCaixa();
    ExibirErro(titulo_, MensagemDoErroAtual(), dono);
  } catch (...) {
    // Even the box could not be shown (no memory left): the program goes on without it.
  }
}

void AplicacaoDravo::ProcessMessages() {
  if (Instancia().ritmo_.HoraDeProcessar()) QCoreApplication::processEvents();
}

bool AplicacaoDravo::notify(QObject* destino, QEvent* evento) {
  try {
    return QApplication::notify(destino, evento);
  } catch (...) {
    MostrarErroAtual();
    return false;
  }
}

}  // namespace dravo
