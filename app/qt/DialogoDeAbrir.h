// The file-open dialog of the command "Corrigir CPF C460".
#pragma once

#include <QString>

class QWidget;

namespace dravo {

class DialogoDeAbrir {
 public:
  // Shows Qt's own file dialog over `dono`, modal for the whole application: every file listed,
  // one file, the name of a missing file (even in a missing folder) accepted, the last confirmed
  // choice proposed. Returns true when a file was confirmed; FileName() is then its full path.
  // Returns false when the dialog was cancelled; FileName() stays as it was.
  bool Execute(QWidget* dono);

  // The last confirmed choice; empty before the first.
  const QString& FileName() const { return arquivo_; }

 private:
  QString arquivo_;
};

}  // namespace dravo
