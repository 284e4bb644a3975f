#include "ExibicaoDeErros.h"

#include <QMessageBox>
#include <string>

#include "TextoDoErro.h"

namespace dravo {

void ExibirErro(const QString& titulo, std::string_view mensagem, QWidget* dono) {
  const std::string texto = TextoDoErro(mensagem);
  QMessageBox caixa(QMessageBox::Critical, titulo,
                    QString::fromLocal8Bit(texto.data(), static_cast<qsizetype>(texto.size())),
                    QMessageBox::Ok, dono);
  // The message holds file names and system texts, never markup.
  caixa.setTextFormat(Qt::PlainText);
  caixa.setWindowModality(Qt::ApplicationModal);
  caixa.exec();
}

}  // namespace dravo
