// The stored layout of the main window, the same for every toolkit: texts, the outer frame, the
// fonts and the menu "Arquivo". Texts are UTF-16, as both toolkits hold them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dravo {

// The application's title: the caption of every error box and the name of its taskbar entry.
inline constexpr std::u16string_view kTituloDaAplicacao = u"Correção Dravo";
// The main window's title bar.
inline constexpr std::u16string_view kTituloDoForm1 = u"Dravo";

// The outer frame at 96 pixels per inch: frame, title bar and menu bar included. Used unchanged:
// never centred nor moved into view.
struct Retangulo {
  int esquerda, topo, largura, altura;
};
inline constexpr Retangulo kMolduraDoForm1{916, 440, 316, 123};

struct Fonte {
  std::u16string_view nome;
  int pontos;
};
inline constexpr Fonte kFonteDoForm1{u"MS Sans Serif", 8};
inline constexpr Fonte kFonteDoLabel1{u"Arial", 12};

// Label1 is painted at most once in this many milliseconds (about 60 times a second), always with
// the last text it received: a run sends a text for every rewritten line, and painting each one
// would cost far more than the rewrite itself.
inline constexpr int kIntervaloDePinturaMs = 16;

// A shortcut key: the modifiers, then a letter or digit, or else a function key F1 to F24.
struct Atalho {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  char16_t letra = 0;  // 'A' to 'Z' or '0' to '9'; 0 for a function key or no key
  int funcao = 0;      // 1 to 24 for F1 to F24
  constexpr bool Existe() const { return letra != 0 || funcao != 0; }
};

// The text a menu shows after the caption: "Shift+", "Ctrl+", "Alt+", then the key ("A", "F1");
// empty when there is no key.
std::u16string TextoDoAtalho(const Atalho& atalho);

enum class Comando { Nenhum, Abrir, Salvar, CorrigirCPFC460, Sair };

struct EntradaDoMenu {
  const char* membro;          // the member's name in TForm1
  std::u16string_view legenda;  // without access-key marks; "-" for a separator
  bool habilitada;
  Atalho atalho;
  Comando comando;
  constexpr bool Separador() const { return legenda == u"-"; }
};

inline constexpr EntradaDoMenu kArquivo1{"Arquivo1", u"Arquivo", true, {}, Comando::Nenhum};

// The entries of "Arquivo", top to bottom.
inline constexpr std::array<EntradaDoMenu, 6> kEntradasDeArquivo1{{
    {"Abrior1", u"Abrir", false, {.ctrl = true, .letra = u'A'}, Comando::Abrir},
    {"Salvar1", u"Salvar", false, {.ctrl = true, .letra = u'S'}, Comando::Salvar},
    {"N2", u"-", true, {}, Comando::Nenhum},
    {"CorrigirCPFC4601", u"Corrigir CPF C460", true, {.funcao = 1}, Comando::CorrigirCPFC460},
    {"N1", u"-", true, {}, Comando::Nenhum},
    {"Sair1", u"Sair", true, {.alt = true, .funcao = 4}, Comando::Sair},
}};

}  // namespace dravo
