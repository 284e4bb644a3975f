#include "MolduraExterna.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace dravo {

namespace {

// Lives on the window until the margins are known, then shrinks the client area once and goes.
class AjusteDaMoldura : public QObject {
 public:
  AjusteDaMoldura(QWidget* janela, QSize tamanho) : QObject(janela), janela_(janela), tamanho_(tamanho) {}

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    switch (evento->type()) {
      case QEvent::Expose:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show: {
        const QMargins margens = janela_->windowHandle()->frameMargins();
        if (!margens.isNull()) {
          objeto->removeEventFilter(this);
          janela_->resize(tamanho_.width() - margens.left() - margens.right(),
                          tamanho_.height() - margens.top() - margens.bottom());
          deleteLater();
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* janela_;
  QSize tamanho_;
};

}  // namespace

void FixarMolduraExterna(QWidget* janela, const QRect& moldura) {
  janela->move(moldura.topLeft());
  janela->resize(moldura.size());
  janela->winId();  // the native window, to watch for the margins on it
  janela->windowHandle()->installEventFilter(new AjusteDaMoldura(janela, moldura.size()));
}

}  // namespace dravo
