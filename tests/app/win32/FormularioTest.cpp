// The window as it is stored: frame, owner, menu, shortcut keys, fonts and the status label.
#include <string>
#include <vector>

#include "ApoioDaJanela.h"

namespace dravo::teste {
namespace {

using FormularioTest = JanelaTest;

// The height of one line of a font of that name and size, measured apart from the window.
int AlturaDaLinha(const wchar_t* nome, int pontos) {
  HDC dc = GetDC(nullptr);
  HFONT fonte = CreateFontW(-MulDiv(pontos, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, 0, 0, 0, 0, nome);
  const HGDIOBJ antiga = SelectObject(dc, fonte);
  TEXTMETRICW medidas;
  GetTextMetricsW(dc, &medidas);
  SelectObject(dc, antiga);
  DeleteObject(fonte);
  ReleaseDC(nullptr, dc);
  return medidas.tmHeight;
}

TEST_F(FormularioTest, MolduraExternaNoLugarGuardado) {
  RECT r;
  ASSERT_TRUE(GetWindowRect(form_.Handle(), &r));
  EXPECT_EQ(r.left, 916);
  EXPECT_EQ(r.top, 440);
  EXPECT_EQ(r.right - r.left, 316);
  EXPECT_EQ(r.bottom - r.top, 123);
  EXPECT_EQ(TextoDaJanela(form_.Handle()), L"Dravo");
  const LONG estilo = GetWindowLongW(form_.Handle(), GWL_STYLE);
  for (LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) EXPECT_EQ(estilo & bit, bit);
  EXPECT_TRUE(IsWindowVisible(form_.Handle()));
  EXPECT_FALSE(IsZoomed(form_.Handle()));
  EXPECT_EQ(GetClassLongPtrW(form_.Handle(), GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
}

TEST_F(FormularioTest, DonoEAJanelaDaAplicacaoDeTamanhoZero) {
  const HWND dono = GetWindow(form_.Handle(), GW_OWNER);
  ASSERT_EQ(dono, aplicacao_.Handle());
  EXPECT_EQ(TextoDaJanela(dono), L"Correção Dravo");
  EXPECT_EQ(aplicacao_.Title(), L"Correção Dravo");
  RECT r;
  ASSERT_TRUE(GetWindowRect(dono, &r));
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
  // The taskbar entry: the application window is a visible unowned window; the main window is
  // owned and asks for no entry of its own.
  EXPECT_TRUE(IsWindowVisible(dono));
  EXPECT_EQ(GetWindow(dono, GW_OWNER), nullptr);
  EXPECT_EQ(GetWindowLongW(form_.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  // MAINICON, in the title bar and on the taskbar entry.
  EXPECT_NE(aplicacao_.Icone(), nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(form_.Handle(), GCLP_HICON)), aplicacao_.Icone());
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(dono, GCLP_HICON)), aplicacao_.Icone());
}

TEST_F(FormularioTest, IconeComAsTresImagensDe32Bits) {
  const HINSTANCE programa = GetModuleHandleW(nullptr);
  HRSRC grupo = FindResourceW(programa, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(grupo, nullptr);
  const auto* dados = static_cast<const BYTE*>(LockResource(LoadResource(programa, grupo)));
  const WORD imagens = *reinterpret_cast<const WORD*>(dados + 4);
  ASSERT_EQ(imagens, 3);
  std::vector<int> lados;
  for (WORD i = 0; i < imagens; ++i) {
    const BYTE* entrada = dados + 6 + 14 * i;  // GRPICONDIRENTRY
    lados.push_back(entrada[0] == 0 ? 256 : entrada[0]);
    EXPECT_EQ(*reinterpret_cast<const WORD*>(entrada + 6), 32) << "image " << i;
    const WORD id = *reinterpret_cast<const WORD*>(entrada + 12);
    HRSRC imagem = FindResourceW(programa, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
    ASSERT_NE(imagem, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(programa, imagem)));
    const bool png = bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    EXPECT_EQ(png, lados.back() == 256) << "image " << i;
  }
  EXPECT_EQ(lados, (std::vector<int>{256, 48, 32}));
}

BOOL CALLBACK AnotarTipo(HMODULE, LPWSTR tipo, LONG_PTR lista) {
  if (IS_INTRESOURCE(tipo)) reinterpret_cast<std::vector<ULONG_PTR>*>(lista)->push_back(reinterpret_cast<ULONG_PTR>(tipo));
  return TRUE;
}

// The icon is the program's one resource: no version information and no manifest.
TEST_F(FormularioTest, SoOIconeComoRecurso) {
  std::vector<ULONG_PTR> tipos;
  EnumResourceTypesW(GetModuleHandleW(nullptr), &AnotarTipo, reinterpret_cast<LONG_PTR>(&tipos));
  EXPECT_EQ(tipos, (std::vector<ULONG_PTR>{3, 14}));  // RT_ICON, RT_GROUP_ICON
}

TEST_F(FormularioTest, Fontes) {
  LOGFONTW f;
  ASSERT_NE(GetObjectW(form_.Font(), sizeof f, &f), 0);
  EXPECT_STREQ(f.lfFaceName, L"MS Sans Serif");
  EXPECT_EQ(f.lfHeight, -11);
  EXPECT_EQ(f.lfWeight, FW_NORMAL);
  EXPECT_EQ(f.lfCharSet, DEFAULT_CHARSET);
}

// The start request of the process: maximised, minimised to the taskbar entry, or else normal at
// the stored place.
TEST(PedidoDeInicioTest, MostraComoOPedidoDiz) {
  const struct {
    int modo;
    bool formularioVisivel, maximizado, aplicacaoMinimizada;
  } casos[] = {
      {SW_SHOWNORMAL, true, false, false},   {SW_SHOWDEFAULT, true, false, false},
      {SW_SHOWMAXIMIZED, true, true, false}, {SW_SHOWMINNOACTIVE, false, false, true},
      {SW_SHOWMINIMIZED, false, false, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modo);
    AplicacaoDravo aplicacao;
    TForm1 form(aplicacao);
    aplicacao.Mostrar(caso.modo);
    EXPECT_EQ(IsWindowVisible(form.Handle()) != FALSE, caso.formularioVisivel);
    EXPECT_EQ(IsZoomed(form.Handle()) != FALSE, caso.maximizado);
    EXPECT_EQ(IsIconic(aplicacao.Handle()) != FALSE, caso.aplicacaoMinimizada);
    if (caso.aplicacaoMinimizada) {
      SendMessageW(aplicacao.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
      EXPECT_TRUE(IsWindowVisible(form.Handle())) << "restoring the entry shows the window in its normal state";
      EXPECT_FALSE(IsZoomed(form.Handle()));
    }
  }
}

TEST_F(FormularioTest, MinimizarMinimizaAAplicacaoInteira) {
  SendMessageW(form_.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(form_.Handle()));
  EXPECT_TRUE(IsIconic(aplicacao_.Handle()));
  // Restoring the taskbar entry shows the main window again, as it was.
  SendMessageW(aplicacao_.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(aplicacao_.Handle()));
  EXPECT_TRUE(IsWindowVisible(form_.Handle()));
  EXPECT_FALSE(IsIconic(form_.Handle()));
  RECT r;
  GetWindowRect(form_.Handle(), &r);
  EXPECT_EQ(r.left, 916);
  EXPECT_EQ(r.right - r.left, 316);
}

TEST_F(FormularioTest, AtivarAEntradaDaBarraDeTarefasAtivaAJanelaPrincipal) {
  SetActiveWindow(aplicacao_.Handle());
  Esvaziar();
  EXPECT_EQ(GetActiveWindow(), form_.Handle());
}

struct EntradaEsperada {
  const wchar_t* texto;  // with its "&" and its shortcut after a tab; null for a separator
  bool habilitada;
  UINT id;
};

TEST_F(FormularioTest, MenuArquivo) {
  ASSERT_EQ(GetMenu(form_.Handle()), form_.MainMenu1);
  ASSERT_EQ(GetMenuItemCount(form_.MainMenu1), 1);
  wchar_t texto[64] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE;
  info.dwTypeData = texto;
  info.cch = 64;
  ASSERT_TRUE(GetMenuItemInfoW(form_.MainMenu1, 0, TRUE, &info));
  EXPECT_STREQ(texto, L"&Arquivo");
  EXPECT_EQ(info.fState & MFS_GRAYED, 0u);
  const HMENU arquivo = info.hSubMenu;
  ASSERT_NE(arquivo, nullptr);

  const EntradaEsperada esperadas[] = {
      {L"&Abrir\tCtrl+A", false, IdDoComando(Comando::Abrir)},
      {L"&Salvar\tCtrl+S", false, IdDoComando(Comando::Salvar)},
      {nullptr, true, 0},
      {L"&Corrigir CPF C460\tF1", true, IdDoComando(Comando::CorrigirCPFC460)},
      {nullptr, true, 0},
      {L"Sa&ir\tAlt+F4", true, IdDoComando(Comando::Sair)},
  };
  ASSERT_EQ(GetMenuItemCount(arquivo), 6);
  for (UINT i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const EntradaEsperada& e = esperadas[i];
    wchar_t legenda[64] = {};
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_BITMAP;
    item.dwTypeData = legenda;
    item.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(arquivo, i, TRUE, &item));
    if (e.texto == nullptr) {
      EXPECT_TRUE(item.fType & MFT_SEPARATOR);
      continue;
    }
    EXPECT_STREQ(legenda, e.texto);
    EXPECT_EQ((item.fState & MFS_GRAYED) == 0, e.habilitada);
    EXPECT_EQ(item.fState & MFS_CHECKED, 0u);
    EXPECT_EQ(item.wID, e.id);
    EXPECT_EQ(item.hSubMenu, nullptr);
    EXPECT_EQ(item.hbmpItem, nullptr);
  }
  // The members name the entries they stand for.
  EXPECT_EQ(form_.Abrior1.posicao, 0u);
  EXPECT_EQ(form_.Salvar1.posicao, 1u);
  EXPECT_EQ(form_.N2.posicao, 2u);
  EXPECT_EQ(form_.CorrigirCPFC4601.posicao, 3u);
  EXPECT_EQ(form_.N1.posicao, 4u);
  EXPECT_EQ(form_.Sair1.posicao, 5u);
  EXPECT_FALSE(form_.Abrior1.Enabled());
  EXPECT_FALSE(form_.Salvar1.Enabled());
  EXPECT_TRUE(form_.CorrigirCPFC4601.Enabled());
  EXPECT_TRUE(form_.Sair1.Enabled());
}

TEST_F(FormularioTest, TeclasDeAtalhoDoMenu) {
  ACCEL teclas[8];
  const int n = CopyAcceleratorTableW(form_.Atalhos(), teclas, 8);
  struct Esperada {
    BYTE virt;
    WORD tecla;
    Comando comando;
  };
  const Esperada esperadas[] = {
      {FVIRTKEY | FCONTROL, 'A', Comando::Abrir},
      {FVIRTKEY | FCONTROL, 'S', Comando::Salvar},
      {FVIRTKEY, VK_F1, Comando::CorrigirCPFC460},
      {FVIRTKEY | FALT, VK_F4, Comando::Sair},
  };
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(teclas[i].fVirt & ~0x80, esperadas[i].virt);  // 0x80: wine marks the table's last entry
    EXPECT_EQ(teclas[i].key, esperadas[i].tecla);
    EXPECT_EQ(teclas[i].cmd, IdDoComando(esperadas[i].comando));
  }
}

TEST_F(FormularioTest, RotuloNoTopoComUmaLinhaDeAltura) {
  ASSERT_NE(form_.Label1, nullptr);
  const HWND rotulo = form_.Label1->Handle();
  EXPECT_EQ(GetParent(rotulo), form_.Handle());
  EXPECT_EQ(form_.Label1->Text(), L"");
  RECT cliente, r;
  GetClientRect(form_.Handle(), &cliente);
  GetWindowRect(rotulo, &r);
  MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, cliente.right);
  // One line of Arial 12 pt: 18 pixels at 96 pixels per inch with Windows' Arial, 17 with the
  // metric-compatible face wine draws it with.
  const int linha = AlturaDaLinha(L"Arial", 12);
  EXPECT_GE(linha, 17);
  EXPECT_LE(linha, 18);
  EXPECT_EQ(r.bottom - r.top, linha);
  EXPECT_EQ(form_.Label1->Altura(), linha);

  // The width follows the window's.
  SetWindowPos(form_.Handle(), nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(form_.Handle(), &cliente);
  GetWindowRect(rotulo, &r);
  EXPECT_EQ(r.right - r.left, cliente.right);
  EXPECT_EQ(r.bottom - r.top, linha);
}

TEST_F(FormularioTest, RotuloGuardaOUltimoTextoRecebido) {
  form_.Label1->Receber("1/9");
  form_.Label1->Receber("3/9");
  EXPECT_EQ(form_.Label1->Text(), L"3/9");
  form_.Label1->Receber("Terminado!");
  EXPECT_EQ(form_.Label1->Text(), L"Terminado!");
  EXPECT_EQ(form_.Label1->Altura(), AlturaDaLinha(L"Arial", 12));
}

// Counts the label's paintings, ahead of its own window procedure.
int pinturas = 0;
WNDPROC procedimentoDoRotulo = nullptr;
LRESULT CALLBACK ContarPinturas(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) ++pinturas;
  return CallWindowProcW(procedimentoDoRotulo, h, m, w, l);
}

// However many texts arrive, the label is painted about once in its interval (16 ms), and the
// last text is painted within it even when no other follows.
TEST_F(FormularioTest, RotuloPintaNoMaximoUmaVezPorIntervalo) {
  const HWND rotulo = form_.Label1->Handle();
  procedimentoDoRotulo = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(rotulo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ContarPinturas)));
  Esvaziar();
  pinturas = 0;
  int textos = 0;
  const DWORD inicio = GetTickCount();
  // At least 200 ms and far more texts than paintings could show, however busy the machine is.
  while (GetTickCount() - inicio < 200 || textos < 1000) {
    form_.Label1->Receber(std::to_string(textos++) + "/999999");
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  const DWORD passou = GetTickCount() - inicio;
  EXPECT_GE(pinturas, 2);
  EXPECT_LE(pinturas, static_cast<int>(passou / 16 + 2)) << textos << " texts in " << passou << " ms";
  const int antes = pinturas;
  form_.Label1->Receber("Terminado!");
  Esvaziar();
  EXPECT_GT(pinturas, antes) << "the last text is painted";
  EXPECT_EQ(form_.Label1->Text(), L"Terminado!");
  SetWindowLongPtrW(rotulo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedimentoDoRotulo));
}

}  // namespace
}  // namespace dravo::teste
