#include "UDravo.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <string>
#include <string_view>

#include "AplicacaoDravo.h"
#include "CorrecaoC460.h"
#include "MolduraExterna.h"
#include "RotuloDeProgresso.h"
#include "TeclasDeAcesso.h"

namespace dravo {

namespace {

QAction* CriarSeparador(QMenu* menu, const char* nome) {
  QAction* separador = menu->addSeparator();
  separador->setObjectName(QLatin1String(nome));
  return separador;
}

}  // namespace

TForm1::TForm1(QWidget* pai) : QMainWindow(pai), OpenDialog1(new DialogoDeAbrir) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Dravo"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
  setPalette(paleta);
  setAutoFillBackground(true);

  CriarMenu();
  CriarRotulo();
  FixarMolduraExterna(this, QRect(916, 440, 316, 123));
}

TForm1::~TForm1() { delete OpenDialog1; }

void TForm1::CriarMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);
  setMenuBar(MainMenu1);

  Arquivo1 = new QMenu(QStringLiteral("Arquivo"), MainMenu1);
  Arquivo1->setObjectName(QStringLiteral("Arquivo1"));
  Arquivo1->menuAction()->setObjectName(QStringLiteral("Arquivo1"));
  MainMenu1->addMenu(Arquivo1);

  const auto entrada = [this](const char* nome, const QString& legenda, QKeySequence atalho, bool habilitada,
                              void (TForm1::*manipulador)()) {
    QAction* acao = Arquivo1->addAction(legenda);
    acao->setObjectName(QLatin1String(nome));
    acao->setShortcut(atalho);
    // F1 and Alt+F4 are this window's own, whichever child has the focus.
    acao->setShortcutContext(Qt::WindowShortcut);
    acao->setEnabled(habilitada);
    connect(acao, &QAction::triggered, this, manipulador);
    return acao;
  };
  Abrior1 = entrada("Abrior1", QStringLiteral("Abrir"), QKeySequence(Qt::CTRL | Qt::Key_A), false,
                    &TForm1::Abrior1Click);
  Salvar1 = entrada("Salvar1", QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S), false,
                    &TForm1::Salvar1Click);
  N2 = CriarSeparador(Arquivo1, "N2");
  CorrigirCPFC4601 = entrada("CorrigirCPFC4601", QStringLiteral("Corrigir CPF C460"), QKeySequence(Qt::Key_F1),
                             true, &TForm1::CorrigirCPFC4601Click);
  N1 = CriarSeparador(Arquivo1, "N1");
  Sair1 = entrada("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), true, &TForm1::Sair1Click);

  // Access keys are given level by level, separators left out.
  const auto darTeclas = [](const QList<QAction*>& nivel) {
    QList<QAction*> entradas;
    QStringList legendas;
    for (QAction* acao : nivel) {
      if (acao->isSeparator()) continue;
      entradas.append(acao);
      legendas.append(acao->text());
    }
    const std::vector<qsizetype> posicoes = PosicoesDasTeclasDeAcesso(legendas);
    for (qsizetype i = 0; i < entradas.size(); ++i)
      entradas[i]->setText(LegendaComTecla(legendas[i], posicoes[static_cast<std::size_t>(i)]));
  };
  darTeclas(MainMenu1->actions());
  darTeclas(Arquivo1->actions());
}

void TForm1::CriarRotulo() {
  auto* cliente = new QWidget(this);
  auto* disposicao = new QVBoxLayout(cliente);
  disposicao->setContentsMargins(0, 0, 0, 0);
  disposicao->setSpacing(0);
  Label1 = new RotuloDeProgresso(cliente);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(QFont(QStringLiteral("Arial"), 12));
  disposicao->addWidget(Label1);
  disposicao->addStretch(1);
  setCentralWidget(cliente);
}

void TForm1::Abrior1Click() {}

void TForm1::Sair1Click() { AplicacaoDravo::Instancia().PedirSaida(); }

void TForm1::CorrigirCPFC4601Click() {
  AplicacaoDravo::Instancia().ExecutarComando([this] {
    if (!OpenDialog1->Execute(this)) return;
    const QByteArray caminho = QFile::encodeName(OpenDialog1->FileName());
    CorrigirArquivoC460(std::string(caminho.constData(), static_cast<std::size_t>(caminho.size())),
                        [this](std::string_view texto) { Label1->Receber(texto); },
                        &AplicacaoDravo::ProcessMessages);
  });
}

void TForm1::Salvar1Click() {}

void TForm1::closeEvent(QCloseEvent* evento) {
  evento->ignore();
  AplicacaoDravo::Instancia().PedirSaida();
}

}  // namespace dravo
