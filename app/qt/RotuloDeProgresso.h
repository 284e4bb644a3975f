// The status label, which is also the correction run's progress sink.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <string>
#include <string_view>

#include "DisposicaoDoForm1.h"

namespace dravo {

// One centred line of plain text, as high as one line of its font and as wide as its parent lets
// it be. text() is always the last text received, but the label is painted at most about 60
// times a second: a run sends a text for every rewritten line, and painting each one would cost
// far more than the rewrite itself. The last text is always painted within one such interval,
// with or without further texts. Texts from the run are kept as bytes and decoded only when read
// or painted, so taking one costs no more than copying it.
class RotuloDeProgresso : public QWidget {
  Q_OBJECT

 public:
  explicit RotuloDeProgresso(QWidget* pai = nullptr);

  const QString& text() const;
  void setText(const QString& texto);
  // The progress sink: the run's bytes, in the locale's 8-bit encoding.
  void Receber(std::string_view texto);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Shortest time between two paintings.
  static constexpr int kIntervaloMs = kIntervaloDePinturaMs;

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void changeEvent(QEvent* evento) override;

 private:
  void PedirPintura();

  mutable QString texto_;
  mutable bool soBytes_ = false;  // the last text is bytes_, not yet decoded into texto_
  std::string bytes_;
  bool pinturaPedida_ = false;
  QElapsedTimer desdeAPintura_;
  QTimer pinturaAdiada_;
};

}  // namespace dravo
