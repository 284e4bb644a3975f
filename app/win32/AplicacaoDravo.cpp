#include "AplicacaoDravo.h"

#include "DisposicaoDoForm1.h"
#include "ExibicaoDeErros.h"
#include "MensagemDoErro.h"
#include "Texto.h"

namespace dravo {

namespace {
AplicacaoDravo* instancia = nullptr;
}

void MostrarErroDaMensagem() noexcept {
  if (instancia != nullptr) instancia->MostrarErroAtual();
}

AplicacaoDravo::AplicacaoDravo() {
  const HINSTANCE programa = GetModuleHandleW(nullptr);
  icone_ = static_cast<HICON>(LoadImageW(programa, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  iconePequeno_ = static_cast<HICON>(LoadImageW(programa, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  WNDCLASSEXW classe = {};
  classe.hIcon = icone_;
  classe.hIconSm = iconePequeno_;
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  Registrar(classe);
  // Zero size in the middle of the screen: it never shows itself, but its caption and icon are the
  // program's taskbar entry.
  if (!Criar(0, Largo(kTituloDaAplicacao).c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
             GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr))
    throw ErroDoSistema("CreateWindowExW");
  instancia = this;
}

AplicacaoDravo::~AplicacaoDravo() {
  if (instancia == this) instancia = nullptr;
}

AplicacaoDravo& AplicacaoDravo::Instancia() { return *instancia; }

std::wstring AplicacaoDravo::Title() const {
  std::wstring titulo(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  titulo.resize(static_cast<std::size_t>(GetWindowTextW(Handle(), titulo.data(), static_cast<int>(titulo.size()))));
  return titulo;
}

void AplicacaoDravo::DefinirMainForm(HWND formulario, HACCEL atalhos) {
  formulario_ = formulario;
  atalhos_ = atalhos;
}

void AplicacaoDravo::Mostrar(int modo) {
  // Shown without SW_ commands, which would use up the start request meant for the main window.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  if (formulario_ == nullptr) return;
  switch (modo) {
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
      break;
    case SW_SHOWMAXIMIZED:
      ShowWindow(formulario_, SW_SHOWMAXIMIZED);
      break;
    default:
      ShowWindow(formulario_, SW_SHOWNORMAL);
      break;
  }
}

bool AplicacaoDravo::TratarUmaMensagem() {
  MSG mensagem;
  if (!PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) return false;
  if (mensagem.message == WM_QUIT) {
    terminado_ = true;
    return true;
  }
  try {
    // Every key press for the main window goes first to the menu's shortcuts, enabled or not.
    const bool paraOFormulario =
        formulario_ != nullptr && (mensagem.hwnd == formulario_ || IsChild(formulario_, mensagem.hwnd));
    if (paraOFormulario && atalhos_ != nullptr && TranslateAcceleratorW(formulario_, atalhos_, &mensagem)) return true;
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  } catch (...) {
    MostrarErroAtual();
  }
  return true;
}

void AplicacaoDravo::Run() {
  while (!terminado_)
    if (!TratarUmaMensagem()) WaitMessage();
}

void AplicacaoDravo::Terminate() { PostQuitMessage(0); }

void AplicacaoDravo::ProcessMessages() {
  if (instancia == nullptr || !instancia->ritmo_.HoraDeProcessar()) return;
  while (instancia->TratarUmaMensagem()) {
  }
}

void AplicacaoDravo::MostrarErroAtual() noexcept {
  try {
    HWND dono = GetActiveWindow();
    if (dono == nullptr) dono = formulario_ != nullptr ? formulario_ : Handle();
    ExibirErro(Title(), MensagemDoErroAtual(), dono);
  } catch (...) {
    // Even the box could not be shown (no memory left): the program goes on without it.
  }
}

void AplicacaoDravo::Minimizar() {
  if (formulario_ != nullptr) ShowWindow(formulario_, SW_HIDE);
  ShowWindow(Handle(), SW_MINIMIZE);
}

void AplicacaoDravo::Restaurar() {
  ShowWindow(Handle(), SW_RESTORE);
  if (formulario_ != nullptr) {
    ShowWindow(formulario_, SW_SHOW);
    SetActiveWindow(formulario_);
  }
}

namespace {
// Hands the activation on to a window of the program, once the activation of the application
// window itself has run its course.
constexpr UINT kAtivar = WM_APP + 1;
}  // namespace

LRESULT AplicacaoDravo::TratarMensagem(UINT mensagem, WPARAM w, LPARAM l) {
  switch (mensagem) {
    case WM_ACTIVATE:
      // Choosing the taskbar entry activates the application window, which shows nothing: the
      // window the user last worked in (the main window, or a dialog over it) takes over.
      if (LOWORD(w) != WA_INACTIVE) {
        HWND ultima = GetLastActivePopup(Handle());
        if (ultima == Handle()) ultima = formulario_;
        if (ultima != nullptr && IsWindowVisible(ultima) && IsWindowEnabled(ultima))
          PostMessageW(Handle(), kAtivar, 0, reinterpret_cast<LPARAM>(ultima));
      }
      break;
    case kAtivar: {
      const HWND janela = reinterpret_cast<HWND>(l);
      if (IsWindow(janela) && IsWindowVisible(janela) && IsWindowEnabled(janela)) SetActiveWindow(janela);
      return 0;
    }
    case WM_CLOSE:  // closing the taskbar entry
      Terminate();
      return 0;
    case WM_SYSCOMMAND:
      switch (w & 0xFFF0) {
        case SC_MINIMIZE: Minimizar(); return 0;
        case SC_RESTORE: Restaurar(); return 0;
      }
      break;
  }
  return Padrao(mensagem, w, l);
}

}  // namespace dravo
