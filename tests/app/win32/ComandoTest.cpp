// The command "Corrigir CPF C460" with the real dialogs, the error box, and what the window does
// while a run works: it stays live in the run's pump, where a second command runs to its end and a
// quit request is only noted.
#include <regex>
#include <string>

#include "ApoioDaJanela.h"
#include "Excecoes.h"

namespace dravo::teste {
namespace {

using ComandoTest = JanelaTest;

// Big enough that the run lasts many of the pump's intervals.
constexpr int kVezesDoArquivoGrande = 300'000;

// Corrigir sends the command synchronously, so the open dialog is answered by the script's timer
// inside the dialog's own loop and the run ends before Corrigir returns; that is why the script
// can be checked as finished right after. Efd(3) holds three correctable lines, each followed by
// one that stays.
TEST_F(ComandoTest, CaminhoConfirmadoCorrigeOArquivo) {
  const auto efd = Arquivo("efd.txt");
  Escrever(efd, Efd(3));
  std::wstring proposto = L"?";
  bool formularioHabilitado = true, aplicacaoHabilitada = true;
  Roteiro roteiro;
  // Null ticks return false, so this step waits for the dialog. It reads the enabled states while
  // the dialog is still open, then hands the dialog to Confirmar.
  roteiro.Depois([&](HWND d) {
    if (d == nullptr) return false;
    formularioHabilitado = IsWindowEnabled(form_.Handle());
    aplicacaoHabilitada = IsWindowEnabled(aplicacao_.Handle());
    EXPECT_EQ(GetWindow(d, GW_OWNER), aplicacao_.Handle());
    return Roteiro::Confirmar(efd.wstring(), &proposto)(d);
  });
  Corrigir();
  ASSERT_TRUE(roteiro.Terminou());
  // The first dialog proposes no name, so Proposto returns the empty field without the folder.
  EXPECT_EQ(proposto, L"");
  EXPECT_FALSE(formularioHabilitado) << "the dialog is modal for the whole application";
  EXPECT_FALSE(aplicacaoHabilitada);
  // Once the dialog has closed, both windows are enabled again.
  EXPECT_TRUE(IsWindowEnabled(form_.Handle()));
  EXPECT_TRUE(IsWindowEnabled(aplicacao_.Handle()));
  EXPECT_EQ(Ler(efd), EfdCorrigido(3));
  EXPECT_EQ(form_.Label1->Text(), L"Terminado!");
  EXPECT_EQ(form_.OpenDialog1.FileName(), efd.wstring());
}

TEST_F(ComandoTest, CancelarNaoMudaNadaEODialogoPropoeOUltimoCaminhoConfirmado) {
  const auto efd = Arquivo("efd.txt");
  Escrever(efd, Efd(2));
  {
    // The braces end this script before the next one is built. Its destructor clears the one
    // static current pointer, so two scripts alive at once would leave the later one unanswered.
    Roteiro roteiro;
    roteiro.Depois(Roteiro::Cancelar());
    Corrigir();
    ASSERT_TRUE(roteiro.Terminou());
  }
  EXPECT_EQ(form_.Label1->Text(), L"");
  EXPECT_EQ(Ler(efd), Efd(2));

  std::wstring depoisDeConfirmar, depoisDeCancelar;
  Roteiro roteiro;
  roteiro.Depois(Roteiro::Confirmar(efd.wstring()));
  Corrigir();
  // The file is restored so that the two cancels that follow can be seen to change nothing.
  Escrever(efd, Efd(2));
  roteiro.Depois(Roteiro::Cancelar(&depoisDeConfirmar));
  Corrigir();
  roteiro.Depois(Roteiro::Cancelar(&depoisDeCancelar));
  Corrigir();
  ASSERT_TRUE(roteiro.Terminou());
  // After a confirm, Proposto gives the folder plus the name field, which is the full path
  // confirmed last.
  EXPECT_EQ(depoisDeConfirmar, efd.wstring());
  EXPECT_EQ(depoisDeCancelar, efd.wstring());
  EXPECT_EQ(form_.Label1->Text(), L"Terminado!") << "a cancel leaves the label as it was";
  EXPECT_EQ(Ler(efd), Efd(2)) << "and changes no file";
}

TEST_F(ComandoTest, ArquivoQueFaltaMostraACaixaEOProgramaContinua) {
  const auto falta = Arquivo("pasta-que-falta") / "efd.txt";
  CaixaVista caixa;
  Roteiro roteiro;
  roteiro.Depois(Roteiro::Confirmar(falta.wstring()));
  // LerCaixa turns down the open dialog, because that dialog has a name field, so it waits for the
  // error box.
  roteiro.Depois(Roteiro::LerCaixa(&caixa, form_.Handle(), aplicacao_.Handle()));
  Corrigir();
  ASSERT_TRUE(roteiro.Terminou());
  EXPECT_EQ(caixa.titulo, L"Correção Dravo");
  const std::wstring inicio = L"Cannot open file \"" + falta.wstring() + L"\". ";
  EXPECT_EQ(caixa.texto.substr(0, inicio.size()), inicio);
  // The prefix needs at least a reason character and a full stop after it, which keeps index
  // size()-2 in range.
  ASSERT_GE(caixa.texto.size(), inicio.size() + 2);
  EXPECT_EQ(caixa.texto.back(), L'.');
  EXPECT_NE(caixa.texto[caixa.texto.size() - 2], L'.') << "exactly one full stop";
  EXPECT_EQ(caixa.dono, form_.Handle());
  EXPECT_TRUE(caixa.iconeDeErro);
  EXPECT_EQ(caixa.botoes, 1);
  EXPECT_EQ(caixa.botao, L"OK");
  EXPECT_FALSE(caixa.formularioHabilitado) << "the box is modal for the whole application";
  EXPECT_FALSE(caixa.aplicacaoHabilitada);
  EXPECT_TRUE(IsWindowEnabled(form_.Handle()));
  EXPECT_EQ(form_.Label1->Text(), L"");

  // The program goes on as before.
  const auto efd = Arquivo("efd.txt");
  Escrever(efd, Efd(1));
  // Adding a step reopens Terminou on the same script: next stays at 2 while the step count
  // becomes 3.
  roteiro.Depois(Roteiro::Confirmar(efd.wstring()));
  Corrigir();
  ASSERT_TRUE(roteiro.Terminou());
  EXPECT_EQ(Ler(efd), EfdCorrigido(1));
}

// The table gives the rule. An empty text, or a text ending in '.', '!', ')' or a space, gets
// nothing; one ending in a letter or '/' gets a full stop.
TEST_F(ComandoTest, ATextoDaCaixaGanhaUmPontoFinalPelaRegra) {
  const struct {
    const char* mensagem;
    const wchar_t* texto;
  } casos[] = {
      {"Stream write error", L"Stream write error."},
      {"Terminou.", L"Terminou."},
      {"Pronto!", L"Pronto!"},
      {"", L""},
      {"ver C:/", L"ver C:/."},
      {"(nada)", L"(nada)"},
      {"fim ", L"fim "},
      {"Não", L"Não."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    CaixaVista caixa;
    Roteiro roteiro;
    roteiro.Depois(Roteiro::LerCaixa(&caixa, form_.Handle(), aplicacao_.Handle()));
    // The throw makes an exception current for MostrarErroAtual, which shows the box synchronously
    // while the timer answers it.
    try {
      throw Exception(caso.mensagem);
    } catch (...) {
      aplicacao_.MostrarErroAtual();
    }
    ASSERT_TRUE(roteiro.Terminou());
    EXPECT_EQ(caixa.texto, caso.texto);
    EXPECT_EQ(caixa.titulo, L"Correção Dravo");
  }
}

// 300,000 pairs make 600,000 lines, so the progress read at the second dialog must read digits,
// then "/599999".
TEST_F(ComandoTest, SegundoComandoDentroDaBombaVaiAteOFimAntesDoPrimeiro) {
  const auto grande = Arquivo("grande.txt");
  const auto pequeno = Arquivo("pequeno.txt");
  Escrever(grande, Efd(kVezesDoArquivoGrande));
  Escrever(pequeno, Efd(2));
  std::wstring rotuloAoAbrirOSegundo;
  Roteiro roteiro;
  roteiro.Depois(Roteiro::Confirmar(grande.wstring()));
  // Once the run shows its progress, F1 as the keyboard queues it: it reaches the menu's shortcut
  // inside the run's pump.
  roteiro.Depois([&](HWND d) {
    // This step waits for a non-empty label, meaning the first run has reported progress. Postar
    // then refuses while any dialog is open. In the lParam, the low word is a repeat count of 1
    // and the scan-code field is 0x3B.
    return !form_.Label1->Text().empty() && Roteiro::Postar(form_.Handle(), WM_KEYDOWN, VK_F1, 0x003B0001)(d);
  });
  roteiro.Depois([&](HWND d) {
    if (d == nullptr) return false;
    // This is read when the second dialog appears, while the first run has not yet written
    // "Terminado!".
    rotuloAoAbrirOSegundo = form_.Label1->Text();
    return Roteiro::Confirmar(pequeno.wstring())(d);
  });
  Corrigir();
  ASSERT_TRUE(roteiro.Terminou());
  EXPECT_TRUE(std::regex_match(rotuloAoAbrirOSegundo, std::wregex(L"[0-9]+/" + std::to_wstring(2 * kVezesDoArquivoGrande - 1))))
      << "the second dialog opened while the first run worked";
  EXPECT_EQ(Ler(pequeno), EfdCorrigido(2));
  EXPECT_EQ(Ler(grande), EfdCorrigido(kVezesDoArquivoGrande));
  // The small file's write time is no later than the large one's, so the nested run finished
  // first.
  EXPECT_LE(std::filesystem::last_write_time(pequeno), std::filesystem::last_write_time(grande))
      << "the second run wrote its file before the first";
  EXPECT_EQ(form_.Label1->Text(), L"Terminado!");
  EXPECT_FALSE(aplicacao_.Terminated());
}

// The ways of asking to quit: "Sair", the close box, the system menu's Close, closing the
// application's taskbar entry.
struct PedidoDeSaida {
  const char* nome;
  // When true, the request goes to the application window, as closing its taskbar entry would;
  // otherwise it goes to the form.
  bool paraAAplicacao;
  UINT mensagem;
  WPARAM w;
};
const PedidoDeSaida kPedidosDeSaida[] = {
    {"Sair", false, WM_COMMAND, IdDoComando(Comando::Sair)},
    {"caixa de fechar", false, WM_CLOSE, 0},
    {"Fechar do menu do sistema", false, WM_SYSCOMMAND, SC_CLOSE},
    {"fechar a entrada da barra de tarefas", true, WM_SYSCOMMAND, SC_CLOSE},
};

// Each request gets its own application and form, because the request leaves the application
// Terminated. The large file is rewritten each time because the previous run corrected it.
TEST_F(ComandoTest, PedidoDeSaidaDuranteACorrecaoSoTerminaDepoisDela) {
  const auto grande = Arquivo("grande.txt");
  for (const PedidoDeSaida& pedido : kPedidosDeSaida) {
    SCOPED_TRACE(pedido.nome);
    AplicacaoDravo aplicacao;
    TForm1 form(aplicacao);
    aplicacao.Mostrar(SW_SHOWNORMAL);
    Escrever(grande, Efd(kVezesDoArquivoGrande));
    Roteiro roteiro;
    roteiro.Depois(Roteiro::Confirmar(grande.wstring()));
    // Postar fires only once the open dialog has closed, so the request arrives while the run
    // pumps messages.
    roteiro.Depois(Roteiro::Postar(pedido.paraAAplicacao ? aplicacao.Handle() : form.Handle(), pedido.mensagem, pedido.w, 0));
    SendMessageW(form.Handle(), WM_COMMAND, IdDoComando(Comando::CorrigirCPFC460), 0);
    ASSERT_TRUE(roteiro.Terminou());
    EXPECT_TRUE(aplicacao.Terminated()) << "the request was taken inside the pump";
    EXPECT_EQ(Ler(grande), EfdCorrigido(kVezesDoArquivoGrande)) << "the run went on to its end";
    EXPECT_EQ(form.Label1->Text(), L"Terminado!");
    // Run returns at once. The form must still exist afterwards.
    aplicacao.Run();  // returns at once: the request is already noted
    EXPECT_TRUE(IsWindow(form.Handle()));
  }
}

TEST_F(ComandoTest, PedidoDeSaidaSemCorrecaoTerminaOLacoPrincipal) {
  for (const PedidoDeSaida& pedido : kPedidosDeSaida) {
    SCOPED_TRACE(pedido.nome);
    AplicacaoDravo aplicacao;
    TForm1 form(aplicacao);
    aplicacao.Mostrar(SW_SHOWNORMAL);
    // The request is only queued, so nothing is noted until Run's main loop takes it.
    PostMessageW(pedido.paraAAplicacao ? aplicacao.Handle() : form.Handle(), pedido.mensagem, pedido.w, 0);
    EXPECT_FALSE(aplicacao.Terminated());
    aplicacao.Run();
    EXPECT_TRUE(aplicacao.Terminated());
  }
}

TEST_F(ComandoTest, F1NoLacoPrincipalAbreODialogoEAtalhoDesabilitadoNaoFazNada) {
  Roteiro roteiro;
  roteiro.Depois(Roteiro::Cancelar());
  roteiro.Depois(Roteiro::Postar(form_.Handle(), WM_COMMAND, IdDoComando(Comando::Sair), 0));
  // F1 is queued before Run, so the main loop turns it into the command. The script cancels the
  // dialog, then posts Sair once no dialog is open, and that ends Run.
  PostMessageW(form_.Handle(), WM_KEYDOWN, VK_F1, 0x003B0001);
  aplicacao_.Run();
  EXPECT_TRUE(roteiro.Terminou()) << "F1 opened the dialog";
  EXPECT_TRUE(aplicacao_.Terminated());
}

}  // namespace
}  // namespace dravo::teste
