// The main window: the menu "Arquivo", the status label and the command "Corrigir CPF C460".
#pragma once

#include <QMainWindow>

#include "DialogoDeAbrir.h"

class QAction;
class QCloseEvent;
class QMenu;
class QMenuBar;

namespace dravo {

class RotuloDeProgresso;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The window as it is stored: "Dravo" with its outer frame at 916,440 and 316 × 123 in size,
  // the menu bar inside it, the empty status label at the top of the client area.
  explicit TForm1(QWidget* pai = nullptr);
  ~TForm1() override;

  // Each object carries its member's name as object name.
  QMenuBar* MainMenu1;
  QMenu* Arquivo1;
  QAction* CorrigirCPFC4601;
  QAction* N1;
  QAction* Sair1;
  QAction* Abrior1;
  DialogoDeAbrir* OpenDialog1;
  RotuloDeProgresso* Label1;
  QAction* N2;
  QAction* Salvar1;

  // Its entry is disabled: never called.
  void Abrior1Click();
  // Posts the quit request and returns at once.
  void Sair1Click();
  // Shows OpenDialog1; unless it is cancelled, corrects the chosen file with Label1 as progress
  // sink and the application's event processing as message pump. Errors go to the error box.
  void CorrigirCPFC4601Click();
  // Its entry is disabled: never called.
  void Salvar1Click();

 protected:
  // Closing the window is the quit request; the window itself stays until the application ends.
  void closeEvent(QCloseEvent* evento) override;

 private:
  void CriarMenu();
  void CriarRotulo();
};

}  // namespace dravo
