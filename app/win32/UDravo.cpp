/*
 * Builds the main window and routes its commands. The constructor makes both fonts, registers the
 * class with the application's icons, builds the menu and the accelerator table from
 * kEntradasDeArquivo1, creates the window owned by the application window, then adds the label and
 * becomes the main form; the destructor undoes that last step first. WM_COMMAND from a menu entry
 * or a shortcut goes through Executar, which reads each entry's state, so a shortcut cannot run a
 * greyed command. The correction runs inside that message, pumping messages through the
 * application.
 */
#include "UDravo.h"

#include <string>
#include <string_view>
#include <vector>

#include "AplicacaoDravo.h"
#include "CorrecaoC460.h"
#include "TeclasDeAcesso.h"
#include "Texto.h"

namespace dravo {

namespace {

// The font at the screen's density: 96 pixels per inch, as the program declares no awareness of
// any other.
FonteGdi NovaFonte(const Fonte& fonte) {
  HDC tela = GetDC(nullptr);
  const int pontosPorPolegada = GetDeviceCaps(tela, LOGPIXELSY);
  ReleaseDC(nullptr, tela);
  const std::wstring nome = Largo(fonte.nome);
  // A negative height asks for the character height in pixels: 8 pt at 96 dpi gives -MulDiv(8, 96,
  // 72) = -11, as 10.67 is rounded.
  HFONT criada = CreateFontW(-MulDiv(fonte.pontos, pontosPorPolegada, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, nome.c_str());
  if (criada == nullptr) throw ErroDoSistema("CreateFontW");
  return FonteGdi(criada);
}

BYTE Modificadores(const Atalho& atalho) {
  BYTE virt = FVIRTKEY;
  if (atalho.shift) virt |= FSHIFT;
  if (atalho.ctrl) virt |= FCONTROL;
  if (atalho.alt) virt |= FALT;
  return virt;
}

WORD Tecla(const Atalho& atalho) {
  // A letter is used as its own virtual-key code; function key n maps to VK_F1 + n - 1, so funcao
  // 4 gives VK_F4.
  return static_cast<WORD>(atalho.letra != 0 ? atalho.letra : VK_F1 + atalho.funcao - 1);
}

}  // namespace

bool ItemDoMenu::Enabled() const {
  // The state is read from the menu on each call, so an entry greyed later counts as disabled.
  return (GetMenuState(menu, posicao, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
}

TForm1::TForm1(AplicacaoDravo& aplicacao)
    : aplicacao_(aplicacao), fonteDoForm_(NovaFonte(kFonteDoForm1)), fonteDoLabel_(NovaFonte(kFonteDoLabel1)) {
  WNDCLASSEXW classe = {};
  classe.hIcon = aplicacao.Icone();
  classe.hIconSm = aplicacao.IconePequeno();
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  Registrar(classe);

  CriarMenu();
  CriarAtalhos();
  const Retangulo& m = kMolduraDoForm1;
  // Owned by the application window: no taskbar entry of its own.
  if (!Criar(0, Largo(kTituloDoForm1).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, m.esquerda, m.topo, m.largura,
             m.altura, aplicacao.Handle(), MainMenu1)) {
    // Not yet attached to any window, the menu and the shortcut table would otherwise leak when
    // creation fails.
    DestroyMenu(MainMenu1);
    DestroyAcceleratorTable(atalhos_);
    throw ErroDoSistema("CreateWindowExW");
  }
  // FALSE asks for no repaint: the window is still hidden.
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  // Made after the window exists, as it needs its handle and client width.
  Label1 = std::make_unique<RotuloDeProgresso>(Handle(), fonteDoLabel_.get());
  aplicacao_.DefinirMainForm(Handle(), atalhos_);
}

TForm1::~TForm1() {
  // First, so no further key press is offered to a window that is going away.
  aplicacao_.DefinirMainForm(nullptr, nullptr);
  DestroyAcceleratorTable(atalhos_);
  // The menu goes with the window, in JanelaBase's destructor.
}

void TForm1::CriarMenu() {
  MainMenu1 = CreateMenu();
  HMENU arquivo = CreatePopupMenu();
  if (MainMenu1 == nullptr || arquivo == nullptr) throw ErroDoSistema("CreateMenu");

  // Access keys are given level by level, separators left out.
  std::vector<std::u16string_view> legendas;
  for (const EntradaDoMenu& e : kEntradasDeArquivo1)
    if (!e.Separador()) legendas.push_back(e.legenda);
  // One position per non-separator caption, in menu order; comTecla walks this list alongside the
  // entries, pairing the k-th caption with the k-th position.
  const std::vector<std::ptrdiff_t> posicoes = PosicoesDasTeclasDeAcesso(legendas);

  UINT posicao = 0;
  std::size_t comTecla = 0;
  for (const EntradaDoMenu& e : kEntradasDeArquivo1) {
    // Separators keep id 0.
    ItemDoMenu item{arquivo, posicao, 0};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    std::wstring texto;
    if (e.Separador()) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
    } else {
      item.id = IdDoComando(e.comando);
      texto = Largo(LegendaComTecla(e.legenda, posicoes[comTecla++]));
      // The shortcut's text follows a tab, which the menu shows right-aligned.
      if (e.atalho.Existe()) texto += L'\t' + Largo(TextoDoAtalho(e.atalho));
      info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE;
      info.fType = MFT_STRING;
      info.fState = e.habilitada ? MFS_ENABLED : MFS_GRAYED;
      info.wID = item.id;
      // texto only has to live until InsertMenuItemW returns, as the menu keeps its own copy.
      info.dwTypeData = texto.data();
    }
    if (!InsertMenuItemW(arquivo, posicao, TRUE, &info)) throw ErroDoSistema("InsertMenuItemW");
    switch (e.comando) {
      case Comando::Abrir: Abrior1 = item; break;
      case Comando::Salvar: Salvar1 = item; break;
      case Comando::CorrigirCPFC460: CorrigirCPFC4601 = item; break;
      case Comando::Sair: Sair1 = item; break;
      // Separators are told apart by their member name: "N1" goes to N1, any other to N2.
      case Comando::Nenhum: (std::string_view(e.membro) == "N1" ? N1 : N2) = item; break;
    }
    ++posicao;
  }

  // The bar holds one caption, so its access key is chosen among that caption alone.
  const std::vector<std::u16string_view> barra{kArquivo1.legenda};
  const std::wstring legenda = Largo(LegendaComTecla(kArquivo1.legenda, PosicoesDasTeclasDeAcesso(barra)[0]));
  if (!AppendMenuW(MainMenu1, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(arquivo), legenda.c_str()))
    throw ErroDoSistema("AppendMenuW");
  Arquivo1 = ItemDoMenu{MainMenu1, 0, 0};
}

void TForm1::CriarAtalhos() {
  std::vector<ACCEL> teclas;
  for (const EntradaDoMenu& e : kEntradasDeArquivo1)
    if (e.atalho.Existe())
      teclas.push_back(ACCEL{Modificadores(e.atalho), Tecla(e.atalho), static_cast<WORD>(IdDoComando(e.comando))});
  // The shortcut ids are the menu ids, so a shortcut arrives as the same WM_COMMAND as a click on
  // its entry.
  atalhos_ = CreateAcceleratorTableW(teclas.data(), static_cast<int>(teclas.size()));
  if (atalhos_ == nullptr) throw ErroDoSistema("CreateAcceleratorTableW");
}

void TForm1::Abrior1Click() {}

void TForm1::Sair1Click() { aplicacao_.Terminate(); }

void TForm1::CorrigirCPFC4601Click() {
  // Owned by the application window, which ModalNaAplicacao widens to the whole application.
  if (!OpenDialog1.Execute(aplicacao_.Handle())) return;
  // Runs to the end before returning; the lambda captures this, and Label1 lives as long as the
  // window object.
  CorrigirArquivoC460(ParaCaminho(OpenDialog1.FileName()), [this](std::string_view texto) { Label1->Receber(texto); },
                      &AplicacaoDravo::ProcessMessages);
}

void TForm1::Salvar1Click() {}

void TForm1::Executar(UINT id) {
  // A disabled entry does nothing, however it was chosen.
  if (id == Abrior1.id && Abrior1.Enabled()) Abrior1Click();
  else if (id == Salvar1.id && Salvar1.Enabled()) Salvar1Click();
  else if (id == CorrigirCPFC4601.id && CorrigirCPFC4601.Enabled()) CorrigirCPFC4601Click();
  else if (id == Sair1.id && Sair1.Enabled()) Sair1Click();
}

LRESULT TForm1::TratarMensagem(UINT mensagem, WPARAM w, LPARAM l) {
  switch (mensagem) {
    case WM_COMMAND:
      if (l == 0) {  // from the menu or a shortcut key
        Executar(LOWORD(w));
        return 0;
      }
      break;
    case WM_SIZE:
      // Label1 is null until the constructor has made it, and size messages can arrive during
      // creation.
      if (Label1 != nullptr) Label1->Ajustar(LOWORD(l));
      break;
    case WM_CLOSE:  // the close box, the system menu's Close, Alt+F4 when no shortcut took it
      // Closing goes through the quit request, not DefWindowProc, so the window is destroyed only
      // with its object after the main loop.
      Sair1Click();
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the four low bits of the command internally, hence the mask.
      if ((w & 0xFFF0) == SC_MINIMIZE) {
        aplicacao_.Minimizar();
        return 0;
      }
      break;
    case WM_HELP:  // there is no help
      return TRUE;
  }
  return Padrao(mensagem, w, l);
}

}  // namespace dravo
