#include "DialogoDeAbrir.h"

#include <QFileDialog>

namespace dravo {

bool DialogoDeAbrir::Execute(QWidget* dono) {
  QFileDialog dialogo(dono);
  // The desktop's own dialogs refuse the name of a missing file when opening.
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  dialogo.setFileMode(QFileDialog::AnyFile);
  dialogo.setWindowModality(Qt::ApplicationModal);
  if (!arquivo_.isEmpty()) dialogo.selectFile(arquivo_);
  if (dialogo.exec() != QDialog::Accepted) return false;
  const QStringList escolhidos = dialogo.selectedFiles();
  if (escolhidos.size() != 1) return false;
  arquivo_ = escolhidos.first();
  return true;
}

}  // namespace dravo
