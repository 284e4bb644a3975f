#include "RotuloDeProgresso.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace dravo {

RotuloDeProgresso::RotuloDeProgresso(QWidget* pai) : QWidget(pai) {
  // The width follows the parent and the text never asks for more: a long text is cut at both
  // sides instead of widening the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setFixedHeight(fontMetrics().height());
  pinturaAdiada_.setSingleShot(true);
  connect(&pinturaAdiada_, &QTimer::timeout, this, [this] {
    pinturaPedida_ = true;
    update();
  });
}

const QString& RotuloDeProgresso::text() const {
  if (soBytes_) {
    texto_ = QString::fromLocal8Bit(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    soBytes_ = false;
  }
  return texto_;
}

void RotuloDeProgresso::setText(const QString& texto) {
  if (texto == text()) return;
  texto_ = texto;
  PedirPintura();
}

void RotuloDeProgresso::Receber(std::string_view texto) {
  if (soBytes_) {
    if (texto == bytes_) return;
  } else if (QString::fromLocal8Bit(texto.data(), static_cast<qsizetype>(texto.size())) == texto_) {
    return;
  }
  bytes_.assign(texto);  // reuses the buffer: no allocation for texts of the same length or shorter
  soBytes_ = true;
  PedirPintura();
}

void RotuloDeProgresso::PedirPintura() {
  if (pinturaPedida_ || pinturaAdiada_.isActive()) return;  // that painting will show this text
  const qint64 passou = desdeAPintura_.isValid() ? desdeAPintura_.elapsed() : kIntervaloMs;
  if (passou >= kIntervaloMs) {
    pinturaPedida_ = true;
    update();
  } else {
    pinturaAdiada_.start(kIntervaloMs - static_cast<int>(passou));
  }
}

QSize RotuloDeProgresso::sizeHint() const { return {0, fontMetrics().height()}; }

QSize RotuloDeProgresso::minimumSizeHint() const { return sizeHint(); }

void RotuloDeProgresso::paintEvent(QPaintEvent*) {
  pinturaPedida_ = false;
  desdeAPintura_.start();
  QPainter pintor(this);
  style()->drawItemText(&pintor, rect(), Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(),
                        text(), QPalette::WindowText);
}

void RotuloDeProgresso::changeEvent(QEvent* evento) {
  if (evento->type() == QEvent::FontChange) {
    setFixedHeight(fontMetrics().height());
    updateGeometry();
  }
  QWidget::changeEvent(evento);
}

}  // namespace dravo
