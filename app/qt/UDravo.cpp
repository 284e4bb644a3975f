/*
 * Builds the main window from the shared layout tables: the "Arquivo" menu with its shortcuts and
 * access keys, the status label and the outer frame. Each table row's Comando chooses the member
 * it is stored in and its handler. The one working command runs inside ExecutarComando, so its
 * errors reach the error box, and a quit request made during the run waits until the run ends.
 */
#include "UDravo.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <string>
#include <string_view>
#include <vector>

#include "AplicacaoDravo.h"
#include "CorrecaoC460.h"
#include "DisposicaoDoForm1.h"
#include "MolduraExterna.h"
#include "RotuloDeProgresso.h"
#include "TeclasDeAcesso.h"

namespace dravo {

namespace {

QString Texto(std::u16string_view texto) {
  return QString::fromUtf16(texto.data(), static_cast<qsizetype>(texto.size()));
}

QKeySequence Tecla(const Atalho& atalho) {
  // Letters and digits are their own Qt key codes (Key_A is 'A'). Function keys count from Key_F1,
  // so funcao 4 gives Key_F4.
  const auto tecla = static_cast<Qt::Key>(atalho.letra != 0 ? int{atalho.letra} : Qt::Key_F1 + atalho.funcao - 1);
  Qt::KeyboardModifiers modificadores;
  if (atalho.shift) modificadores |= Qt::ShiftModifier;
  if (atalho.ctrl) modificadores |= Qt::ControlModifier;
  if (atalho.alt) modificadores |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modificadores, tecla));
}

QAction* CriarSeparador(QMenu* menu, const char* nome) {
  QAction* separador = menu->addSeparator();
  separador->setObjectName(QLatin1String(nome));
  return separador;
}

}  // namespace

TForm1::TForm1(QWidget* pai) : QMainWindow(pai), OpenDialog1(new DialogoDeAbrir) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Texto(kTituloDoForm1));
  setFont(QFont(Texto(kFonteDoForm1.nome), kFonteDoForm1.pontos));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
  setPalette(paleta);
  setAutoFillBackground(true);

  CriarMenu();
  CriarRotulo();
  const Retangulo& m = kMolduraDoForm1;
  // Must happen before the first show, and main shows the window only after this constructor
  // returns.
  FixarMolduraExterna(this, QRect(m.esquerda, m.topo, m.largura, m.altura));
}

// DialogoDeAbrir is not a QObject, so Qt's parent ownership never frees it; the widgets and
// actions are children of the window.
TForm1::~TForm1() { delete OpenDialog1; }

void TForm1::CriarMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);
  setMenuBar(MainMenu1);

  Arquivo1 = new QMenu(Texto(kArquivo1.legenda), MainMenu1);
  Arquivo1->setObjectName(QLatin1String(kArquivo1.membro));
  Arquivo1->menuAction()->setObjectName(QLatin1String(kArquivo1.membro));
  MainMenu1->addMenu(Arquivo1);

  const auto entrada = [this](const EntradaDoMenu& e, void (TForm1::*manipulador)()) {
    QAction* acao = Arquivo1->addAction(Texto(e.legenda));
    acao->setObjectName(QLatin1String(e.membro));
    acao->setShortcut(Tecla(e.atalho));
    // F1 and Alt+F4 are this window's own, whichever child has the focus.
    acao->setShortcutContext(Qt::WindowShortcut);
    acao->setEnabled(e.habilitada);
    connect(acao, &QAction::triggered, this, manipulador);
    return acao;
  };
  for (const EntradaDoMenu& e : kEntradasDeArquivo1) {
    switch (e.comando) {
      case Comando::Abrir: Abrior1 = entrada(e, &TForm1::Abrior1Click); break;
      case Comando::Salvar: Salvar1 = entrada(e, &TForm1::Salvar1Click); break;
      case Comando::CorrigirCPFC460: CorrigirCPFC4601 = entrada(e, &TForm1::CorrigirCPFC4601Click); break;
      case Comando::Sair: Sair1 = entrada(e, &TForm1::Sair1Click); break;
      // Separators are told apart by member name: "N1" is stored in N1, and any other name, here
      // "N2", in N2.
      case Comando::Nenhum: (std::string_view(e.membro) == "N1" ? N1 : N2) = CriarSeparador(Arquivo1, e.membro); break;
    }
  }

  // Access keys are given level by level, separators left out.
  const auto darTeclas = [](const QList<QAction*>& nivel) {
    QList<QAction*> entradas;
    std::vector<std::u16string> legendas;
    for (QAction* acao : nivel) {
      if (acao->isSeparator()) continue;
      entradas.append(acao);
      legendas.push_back(acao->text().toStdU16String());
    }
    const std::vector<std::u16string_view> vistas(legendas.begin(), legendas.end());
    const std::vector<std::ptrdiff_t> posicoes = PosicoesDasTeclasDeAcesso(vistas);
    // entradas and posicoes line up index by index, with separators already left out. In Arquivo1,
    // Abrir takes A, Salvar S, Corrigir CPF C460 C, and Sair I, because S and A are already taken.
    for (qsizetype i = 0; i < entradas.size(); ++i) {
      const auto j = static_cast<std::size_t>(i);
      entradas[i]->setText(QString::fromStdU16String(LegendaComTecla(vistas[j], posicoes[j])));
    }
  };
  // The bar and the menu are separate levels, so the A of "Arquivo" does not block the A of
  // "Abrir".
  darTeclas(MainMenu1->actions());
  darTeclas(Arquivo1->actions());
}

void TForm1::CriarRotulo() {
  auto* cliente = new QWidget(this);
  auto* disposicao = new QVBoxLayout(cliente);
  // No margins or spacing, so the label sits flush at the top of the client area and the stretch
  // below takes the rest of the height.
  disposicao->setContentsMargins(0, 0, 0, 0);
  disposicao->setSpacing(0);
  Label1 = new RotuloDeProgresso(cliente);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(QFont(Texto(kFonteDoLabel1.nome), kFonteDoLabel1.pontos));
  disposicao->addWidget(Label1);
  disposicao->addStretch(1);
  setCentralWidget(cliente);
}

void TForm1::Abrior1Click() {}

void TForm1::Sair1Click() { AplicacaoDravo::Instancia().PedirSaida(); }

void TForm1::CorrigirCPFC4601Click() {
  AplicacaoDravo::Instancia().ExecutarComando([this] {
    // When the dialog is cancelled nothing runs and Label1 keeps its text.
    if (!OpenDialog1->Execute(this)) return;
    const QByteArray caminho = QFile::encodeName(OpenDialog1->FileName());
    // Every progress text goes to Label1, which keeps the latest one and paints at most every 16
    // ms. ProcessMessages lets clicks and the quit request through during the run.
    CorrigirArquivoC460(std::string(caminho.constData(), static_cast<std::size_t>(caminho.size())),
                        [this](std::string_view texto) { Label1->Receber(texto); },
                        &AplicacaoDravo::ProcessMessages);
  });
}

void TForm1::Salvar1Click() {}

void TForm1::closeEvent(QCloseEvent* evento) {
  // Ignored so that the window stays open; the posted quit request ends the main loop instead,
  // once any running command has returned.
  evento->ignore();
  AplicacaoDravo::Instancia().PedirSaida();
}

}  // namespace dravo
