/*
 * Builds the shortcut text a menu shows: modifiers in the order Shift, Ctrl, Alt, then the key.
 */
#include "DisposicaoDoForm1.h"

namespace dravo {

std::u16string TextoDoAtalho(const Atalho& atalho) {
  if (!atalho.Existe()) return {};
  std::u16string texto;
  if (atalho.shift) texto += u"Shift+";
  if (atalho.ctrl) texto += u"Ctrl+";
  if (atalho.alt) texto += u"Alt+";
  if (atalho.letra != 0) {
    texto += atalho.letra;
  } else {
    texto += u'F';
    // F12 adds "1" and then "2"; F4 skips this line and adds only "4".
    if (atalho.funcao >= 10) texto += static_cast<char16_t>(u'0' + atalho.funcao / 10);
    texto += static_cast<char16_t>(u'0' + atalho.funcao % 10);
  }
  return texto;
}

}  // namespace dravo
