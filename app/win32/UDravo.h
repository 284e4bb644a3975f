// The main window: the menu "Arquivo", the status label and the command "Corrigir CPF C460".
#pragma once

#include <windows.h>

#include <memory>

#include "DialogoDeAbrir.h"
#include "DisposicaoDoForm1.h"
#include "JanelaBase.h"
#include "RotuloDeProgresso.h"
#include "resource.h"

namespace dravo {

class AplicacaoDravo;

// An entry of a menu: the menu that holds it, its place there and its command id (0 for the
// entry on the menu bar and for separators).
struct ItemDoMenu {
  HMENU menu = nullptr;
  UINT posicao = 0;
  UINT id = 0;
  bool Enabled() const;
};

// A font this window made and deletes.
struct ApagarFonte {
  void operator()(HFONT fonte) const { DeleteObject(fonte); }
};
using FonteGdi = std::unique_ptr<std::remove_pointer_t<HFONT>, ApagarFonte>;

class TForm1 : public JanelaBase<TForm1> {
 public:
  static constexpr const wchar_t* kClasse = L"TForm1";

  // The window as it is stored, hidden: "Dravo" with its outer frame at 916,440 and 316 × 123,
  // owned by the application window, the menu bar inside it, the empty status label at the top of
  // the client area. Becomes the application's main form.
  explicit TForm1(AplicacaoDravo& aplicacao);
  ~TForm1();

  HMENU MainMenu1 = nullptr;
  ItemDoMenu Arquivo1;
  ItemDoMenu CorrigirCPFC4601;
  ItemDoMenu N1;
  ItemDoMenu Sair1;
  ItemDoMenu Abrior1;
  DialogoDeAbrir OpenDialog1;
  std::unique_ptr<RotuloDeProgresso> Label1;
  ItemDoMenu N2;
  ItemDoMenu Salvar1;

  // Its entry is disabled: never called.
  void Abrior1Click();
  // Posts the quit request and returns at once.
  void Sair1Click();
  // Shows OpenDialog1; unless it is cancelled, corrects the chosen file with Label1 as progress
  // sink and the application's ProcessMessages as message pump. Errors pass on to the window
  // procedure, which shows them.
  void CorrigirCPFC4601Click();
  // Its entry is disabled: never called.
  void Salvar1Click();

  // The window font ("MS Sans Serif" 8 pt) and the shortcut keys of the menu, both owned here.
  HFONT Font() const { return fonteDoForm_.get(); }
  HACCEL Atalhos() const { return atalhos_; }

  LRESULT TratarMensagem(UINT mensagem, WPARAM w, LPARAM l);

 private:
  void CriarMenu();
  void CriarAtalhos();
  void Executar(UINT id);

  AplicacaoDravo& aplicacao_;
  FonteGdi fonteDoForm_;
  FonteGdi fonteDoLabel_;
  HACCEL atalhos_ = nullptr;
};

// The command id of a menu entry's command.
constexpr UINT IdDoComando(Comando comando) { return kIdDoPrimeiroComando + static_cast<UINT>(comando); }

}  // namespace dravo
