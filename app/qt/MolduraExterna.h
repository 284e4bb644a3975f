// Placing a window by its outer frame.
#pragma once

#include <QRect>

class QWidget;

namespace dravo {

// Places the top-level `janela` so that its outer frame (border, title bar and all) covers exactly
// `moldura`. Qt places a window by its frame's corner but sizes it by its client area, and the
// frame's margins are known only once the window manager has taken the window; so the client
// size starts as the whole frame and shrinks by the margins as soon as they are reported. Call
// before the window is first shown. The window is not moved into view when `moldura` lies
// partly off the screen.
void FixarMolduraExterna(QWidget* janela, const QRect& moldura);

}  // namespace dravo
