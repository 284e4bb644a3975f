// What the window's tests share: the application and its window made anew for each case, a temporary
// folder with small fiscal files, and a script that answers the system's dialogs as they open.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "AplicacaoDravo.h"
#include "UDravo.h"

namespace dravo::teste {

// A C460 line that loses its "|000" and the line it becomes, and one that stays as it is.
inline const std::string kLinhaCorrigivel = "|C460|2D|00|1|01012024|10,00|00012345678901|";
inline const std::string kLinhaCorrigida = "|C460|2D|00|1|01012024|10,00|12345678901|";
inline const std::string kLinhaQueFica = "|C460|2D|02|2|01012024|0|0|";

inline std::string Ler(const std::filesystem::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
inline void Escrever(const std::filesystem::path& caminho, const std::string& bytes) {
  std::ofstream(caminho, std::ios::binary) << bytes;
}
// `vezes` correctable lines, each followed by one that stays, LF ends; and the file once corrected.
inline std::string Efd(int vezes) {
  std::string s;
  for (int i = 0; i < vezes; ++i) s += kLinhaCorrigivel + "\n" + kLinhaQueFica + "\n";
  return s;
}
inline std::string EfdCorrigido(int vezes) {
  std::string s;
  for (int i = 0; i < vezes; ++i) s += kLinhaCorrigida + "\r\n" + kLinhaQueFica + "\r\n";
  return s;
}

inline std::wstring TextoDaJanela(HWND janela) {
  wchar_t texto[1024] = {};
  GetWindowTextW(janela, texto, 1024);
  return texto;
}

// What an error box showed.
struct CaixaVista {
  std::wstring titulo;
  std::wstring texto;
  HWND dono = nullptr;
  bool iconeDeErro = false;
  int botoes = 0;
  std::wstring botao;
  bool formularioHabilitado = true;
  bool aplicacaoHabilitada = true;
};

// Answers the system's dialogs of this thread in order, from a thread timer that ticks in every
// message loop: the main loop, a dialog's own loop and the run's message pump. Each step is done
// once, on the first tick it accepts: it gets the dialog just opened and not seen before (or null
// when there is none) and says whether it did its part.
class Roteiro {
 public:
  using Passo = std::function<bool(HWND dialogo)>;

  Roteiro() {
    atual_ = this;
    relogio_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tique);
  }
  ~Roteiro() {
    KillTimer(nullptr, relogio_);
    atual_ = nullptr;
  }
  Roteiro(const Roteiro&) = delete;
  Roteiro& operator=(const Roteiro&) = delete;

  void Depois(Passo passo) { passos_.push_back(std::move(passo)); }
  bool Terminou() const { return proximo_ == passos_.size(); }
  std::size_t Feitos() const { return proximo_; }

  // The open dialog: confirms `caminho`, after noting the name it proposed.
  static Passo Confirmar(std::wstring caminho, std::wstring* proposto = nullptr) {
    return [caminho, proposto](HWND d) {
      const int campo = CampoDoNome(d);
      if (campo == 0) return false;
      if (proposto != nullptr) *proposto = Proposto(d, campo);
      SetDlgItemTextW(d, campo, caminho.c_str());
      PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDOK)));
      return true;
    };
  }
  static Passo Cancelar(std::wstring* proposto = nullptr) {
    return [proposto](HWND d) {
      const int campo = CampoDoNome(d);
      if (campo == 0) return false;
      if (proposto != nullptr) *proposto = Proposto(d, campo);
      PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDCANCEL)));
      return true;
    };
  }
  // A message box: notes what it shows, then presses its button.
  static Passo LerCaixa(CaixaVista* vista, HWND formulario, HWND aplicacao) {
    return [=](HWND d) {
      if (d == nullptr || CampoDoNome(d) != 0) return false;
      vista->titulo = TextoDaJanela(d);
      HWND texto = GetDlgItem(d, 0xFFFF);
      if (texto == nullptr) texto = GetDlgItem(d, 100);  // wine's own id for the text
      vista->texto = texto != nullptr ? TextoDaJanela(texto) : L"?";
      vista->dono = GetWindow(d, GW_OWNER);
      vista->formularioHabilitado = IsWindowEnabled(formulario);
      vista->aplicacaoHabilitada = IsWindowEnabled(aplicacao);
      EnumChildWindows(d, &ContarFilhos, reinterpret_cast<LPARAM>(vista));
      PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDOK)));
      return true;
    };
  }
  // With no dialog open: posts a message, as the user's key or click would queue it.
  static Passo Postar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
    return [=](HWND d) {
      if (d != nullptr || AbertoAgora() != nullptr) return false;
      PostMessageW(janela, mensagem, w, l);
      return true;
    };
  }
  // Does `fazer` once, with or without a dialog.
  static Passo Fazer(std::function<void()> fazer) {
    return [fazer](HWND) {
      fazer();
      return true;
    };
  }

 private:
  // The path the open dialog proposes: its name field, in the folder it opened in.
  static std::wstring Proposto(HWND d, int campo) {
    wchar_t nome[MAX_PATH * 2] = {};
    GetDlgItemTextW(d, campo, nome, MAX_PATH * 2);
    if (nome[0] == L'\0') return nome;
    wchar_t pasta[MAX_PATH * 2] = {};
    SendMessageW(d, CDM_GETFOLDERPATH, MAX_PATH * 2, reinterpret_cast<LPARAM>(pasta));
    std::wstring caminho = pasta;
    if (!caminho.empty() && caminho.back() != L'\\') caminho += L'\\';
    return caminho + nome;
  }

  // The open dialog's file name field: wine's Explorer-style combo box, or the plain edit field.
  static int CampoDoNome(HWND d) {
    if (d == nullptr) return 0;
    if (GetDlgItem(d, 0x47C) != nullptr) return 0x47C;
    if (GetDlgItem(d, 0x480) != nullptr) return 0x480;
    return 0;
  }

  static BOOL CALLBACK ContarFilhos(HWND filho, LPARAM l) noexcept {
    auto* vista = reinterpret_cast<CaixaVista*>(l);
    wchar_t classe[64] = {};
    GetClassNameW(filho, classe, 64);
    const LONG estilo = GetWindowLongW(filho, GWL_STYLE);
    if (lstrcmpiW(classe, L"Static") == 0 && (estilo & SS_TYPEMASK) == SS_ICON && IsWindowVisible(filho))
      vista->iconeDeErro = true;
    if (lstrcmpiW(classe, L"Button") == 0 && IsWindowVisible(filho)) {
      ++vista->botoes;
      vista->botao = TextoDaJanela(filho);
    }
    return TRUE;
  }

  static BOOL CALLBACK AcharDialogo(HWND janela, LPARAM l) noexcept {
    wchar_t classe[16] = {};
    GetClassNameW(janela, classe, 16);
    if (lstrcmpW(classe, L"#32770") == 0 && IsWindowVisible(janela)) {
      try {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(janela);
      } catch (...) {
        return FALSE;
      }
    }
    return TRUE;
  }
  // The dialogs of this thread that are open now.
  static std::vector<HWND> Abertos() {
    std::vector<HWND> abertos;
    EnumThreadWindows(GetCurrentThreadId(), &AcharDialogo, reinterpret_cast<LPARAM>(&abertos));
    return abertos;
  }
  static HWND AbertoAgora() {
    const std::vector<HWND> abertos = Abertos();
    return abertos.empty() ? nullptr : abertos.front();
  }

  static void CALLBACK Tique(HWND, UINT, UINT_PTR, DWORD) noexcept {
    Roteiro* r = atual_;
    if (r == nullptr || r->Terminou() || r->ocupado_) return;
    r->ocupado_ = true;  // a step that opens a loop of its own must not be entered again from it
    HWND d = nullptr;
    for (HWND aberto : Abertos())
      if (r->vistos_.count(aberto) == 0) {
        d = aberto;
        break;
      }
    try {
      if (r->passos_[r->proximo_](d)) {
        ++r->proximo_;
        if (d != nullptr) r->vistos_.insert(d);
      }
    } catch (...) {
      ADD_FAILURE() << "a step of the script threw";
      ++r->proximo_;
    }
    r->ocupado_ = false;
  }

  static inline Roteiro* atual_ = nullptr;
  UINT_PTR relogio_ = 0;
  std::vector<Passo> passos_;
  std::size_t proximo_ = 0;
  std::set<HWND> vistos_;
  bool ocupado_ = false;
};

// A fresh application with its main window shown, and a fresh folder, for every case.
class JanelaTest : public testing::Test {
 protected:
  JanelaTest() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    pasta_ = std::filesystem::path(temp) / ("dravo-janela-" + std::to_string(GetCurrentProcessId()) + "-" +
                                            std::to_string(++contador_));
    std::filesystem::create_directories(pasta_);
    aplicacao_.Mostrar(SW_SHOWNORMAL);
    Esvaziar();
  }
  ~JanelaTest() override {
    Esvaziar();
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }

  // Handles what is pending, as the main loop would, without waiting, for a moment.
  void Esvaziar() {
    const DWORD ate = GetTickCount() + 50;
    MSG m;
    do {
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    } while (GetTickCount() < ate);
  }

  // Chooses "Corrigir CPF C460" as the menu would: through the window procedure, which shows
  // what escapes.
  void Corrigir() { SendMessageW(form_.Handle(), WM_COMMAND, IdDoComando(Comando::CorrigirCPFC460), 0); }

  std::filesystem::path Arquivo(const std::string& nome) const { return pasta_ / nome; }

  static inline int contador_ = 0;
  std::filesystem::path pasta_;
  AplicacaoDravo aplicacao_;
  TForm1 form_{aplicacao_};
};

}  // namespace dravo::teste
