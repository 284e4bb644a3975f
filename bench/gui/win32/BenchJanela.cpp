// dravo_bench_janela PASTA [--tamanho BYTES] [--repeticoes N]
//
// Runs under wine with a display (bench/gui/win32/rodar). Generates a retail fiscal file in PASTA
// and measures, on fresh copies of it, the command "Corrigir CPF C460" of the real Win32 window
// (its dialog answered at once; timed from the dialog's OK to the command's end) against the
// correction run alone (no pump, no sink), the run with the real pump but no sink, the run with
// the pump and the window's label as its sink, and the pump alone called once per rewritten line.
// Prints the best of each, the window's cost per rewritten line and whether the targets hold: at
// most 0.05 us per rewritten line, and at most 1.5 times the run alone. Indicative only: wine is
// not Windows. Exits 1 when a target is missed.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AplicacaoDravo.h"
#include "CorrecaoC460.h"
#include "GeradorEfd.h"
#include "UDravo.h"

namespace {

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

struct Melhor {
  double segundos = 1e300;
  void Anotar(double s) { segundos = std::min(segundos, s); }
};

// Answers the open dialog with `caminho` as soon as it shows, from a thread timer.
std::wstring caminhoParaODialogo;
Relogio::time_point dialogoConfirmado;

BOOL CALLBACK AcharDialogo(HWND janela, LPARAM l) noexcept {
  wchar_t classe[16] = {};
  GetClassNameW(janela, classe, 16);
  if (lstrcmpW(classe, L"#32770") == 0 && IsWindowVisible(janela)) *reinterpret_cast<HWND*>(l) = janela;
  return TRUE;
}

void CALLBACK Responder(HWND, UINT, UINT_PTR, DWORD) noexcept {
  HWND dialogo = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &AcharDialogo, reinterpret_cast<LPARAM>(&dialogo));
  if (dialogo == nullptr || caminhoParaODialogo.empty()) return;
  const int campo = GetDlgItem(dialogo, 0x47C) != nullptr ? 0x47C : 0x480;
  SetDlgItemTextW(dialogo, campo, caminhoParaODialogo.c_str());
  caminhoParaODialogo.clear();
  dialogoConfirmado = Relogio::now();
  PostMessageW(dialogo, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialogo, IDOK)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: dravo_bench_janela PASTA [--tamanho BYTES] [--repeticoes N]\n");
    return 2;
  }
  const std::filesystem::path pasta = argv[1];
  std::uint64_t tamanho = 100ull << 20;
  int repeticoes = 3;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::wstring(argv[i]) == L"--tamanho") tamanho = std::wcstoull(argv[i + 1], nullptr, 10);
    if (std::wstring(argv[i]) == L"--repeticoes") repeticoes = static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10));
  }
  const auto original = pasta / "efd.txt";
  const auto copia = pasta / "copia.txt";
  const auto u8 = [](const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
  };
  const dravo::bench::ResumoDoArquivo resumo =
      dravo::bench::GerarArquivo(dravo::bench::TipoDeArquivo::Varejo, tamanho, 1, u8(original));
  const std::string caminho = u8(copia);
  const auto copiar = [&] {
    if (!CopyFileW(original.c_str(), copia.c_str(), FALSE)) {
      std::fprintf(stderr, "cannot copy the file\n");
      std::exit(2);
    }
  };

  dravo::AplicacaoDravo aplicacao;
  dravo::TForm1 form(aplicacao);
  aplicacao.Mostrar(SW_SHOWNORMAL);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  const UINT_PTR relogio = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Responder);

  Melhor nucleo, nucleoComBomba, nucleoNaJanela, comando, bomba;
  long long linhas = 0;
  for (int r = 0; r < repeticoes; ++r) {
    copiar();
    long long textos = 0;
    auto inicio = Relogio::now();
    dravo::CorrigirArquivoC460(caminho, [&](std::string_view) { ++textos; }, [] {});
    nucleo.Anotar(Segundos(Relogio::now() - inicio));
    linhas = textos - 1;  // every rewritten line, and "Terminado!"

    copiar();
    inicio = Relogio::now();
    dravo::CorrigirArquivoC460(caminho, [](std::string_view) {}, &dravo::AplicacaoDravo::ProcessMessages);
    nucleoComBomba.Anotar(Segundos(Relogio::now() - inicio));

    copiar();
    inicio = Relogio::now();
    dravo::CorrigirArquivoC460(caminho, [&](std::string_view texto) { form.Label1->Receber(texto); },
                               &dravo::AplicacaoDravo::ProcessMessages);
    nucleoNaJanela.Anotar(Segundos(Relogio::now() - inicio));

    copiar();
    caminhoParaODialogo = copia.wstring();
    SendMessageW(form.Handle(), WM_COMMAND, dravo::IdDoComando(dravo::Comando::CorrigirCPFC460), 0);
    comando.Anotar(Segundos(Relogio::now() - dialogoConfirmado));
    if (form.Label1->Text() != L"Terminado!") {
      std::fprintf(stderr, "the window did not finish: label \"%ls\"\n", form.Label1->Text().c_str());
      return 1;
    }

    inicio = Relogio::now();
    for (long long i = 0; i < linhas; ++i) dravo::AplicacaoDravo::ProcessMessages();
    bomba.Anotar(Segundos(Relogio::now() - inicio));
  }
  KillTimer(nullptr, relogio);

  // What the window adds to each rewritten line: its pump and its label, without the dialog's
  // closing, which happens once per command.
  const double custoPorLinhaUs = (nucleoNaJanela.segundos - nucleo.segundos) / static_cast<double>(std::max(linhas, 1LL)) * 1e6;
  const double razao = comando.segundos / nucleo.segundos;
  std::printf("file: %llu bytes, %llu lines, %lld rewritten (best of %d, under wine)\n",
              static_cast<unsigned long long>(resumo.bytes), static_cast<unsigned long long>(resumo.linhas), linhas,
              repeticoes);
  std::printf("run alone (no pump, no sink)        %8.3f s\n", nucleo.segundos);
  std::printf("run with the real pump, no sink     %8.3f s\n", nucleoComBomba.segundos);
  std::printf("run with the pump and Label1 as sink %8.3f s\n", nucleoNaJanela.segundos);
  std::printf("window: from the dialog's OK to end %8.3f s\n", comando.segundos);
  std::printf("pump alone, once per rewritten line %8.3f s\n", bomba.segundos);
  std::printf("window's cost per rewritten line    %8.4f us   (target <= 0.05)\n", custoPorLinhaUs);
  std::printf("window / run alone                  %8.2f x    (target <= 1.5)\n", razao);
  std::filesystem::remove(copia);
  return custoPorLinhaUs <= 0.05 && razao <= 1.5 ? 0 : 1;
}
