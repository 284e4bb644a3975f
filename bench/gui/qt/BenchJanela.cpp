// dravo_bench_janela ARQUIVO [--repeticoes N]
//
// Runs under a display (bench/gui/qt/rodar starts Xvfb and openbox). Measures, on fresh copies of the
// fiscal file ARQUIVO in its own folder, the command "Corrigir CPF C460" of the real window (its
// dialog answered at once) against the correction run alone (no pump, no sink) and against
// `LC_ALL=C sed -i -E` doing the same rewrite. To show where the window's time goes it also
// measures, each once per rewritten line: the run with the real pump but no sink, the message pump
// alone, one bare system call (every turn of event processing makes at least one) and the status
// label alone. Prints the best of each, the window's cost per rewritten line, and whether the
// targets hold: at most 0.05 us per rewritten line, and from the dialog's OK to the end at most 1.5
// times the run alone and at most 0.3 times sed. Exits 1 when a target is missed.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <poll.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AplicacaoDravo.h"
#include "CorrecaoC460.h"
#include "RotuloDeProgresso.h"
#include "UDravo.h"

namespace {

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

std::string LerTudo(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

void Copiar(const std::filesystem::path& de, const std::filesystem::path& para) {
  std::filesystem::copy_file(de, para, std::filesystem::copy_options::overwrite_existing);
}

struct Melhor {
  double segundos = 1e300;
  void Anotar(double s) { segundos = std::min(segundos, s); }
};

}  // namespace

int main(int argc, char** argv) {
  dravo::AplicacaoDravo aplicacao(argc, argv);
  const QStringList argumentos = QCoreApplication::arguments();
  if (argumentos.size() != 2 && !(argumentos.size() == 4 && argumentos[2] == QLatin1String("--repeticoes"))) {
    std::fprintf(stderr, "uso: dravo_bench_janela ARQUIVO [--repeticoes N]\n");
    return 2;
  }
  const std::filesystem::path original = argumentos[1].toStdString();
  const int repeticoes = argumentos.size() == 4 ? argumentos[3].toInt() : 3;
  const std::filesystem::path copia = original.parent_path() / "copia.txt";
  const std::filesystem::path saidaDaJanela = original.parent_path() / "janela.txt";
  const std::string caminho = copia.string();

  dravo::TForm1 form;
  form.show();
  while (form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) QCoreApplication::processEvents();

  // The dialog is answered as soon as it is the active modal widget.
  Relogio::time_point dialogoFechado{};
  QTimer respondedor;
  respondedor.setInterval(1);
  QObject::connect(&respondedor, &QTimer::timeout, [&] {
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialogo == nullptr || !dialogo->isVisible()) return;
    dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(caminho));
    QMetaObject::invokeMethod(dialogo, &QDialog::accept);
    dialogoFechado = Relogio::now();
  });
  respondedor.start();

  Melhor nucleo, nucleoComBomba, comando, correcaoNaJanela, bomba, rotulo, chamadaAoSistema, sed;
  long long linhas = 0;
  bool iguais = true;
  for (int r = 0; r < repeticoes; ++r) {
    Copiar(original, copia);
    long long textos = 0;
    auto inicio = Relogio::now();
    dravo::CorrigirArquivoC460(caminho, [&](std::string_view) { ++textos; }, [] {});
    nucleo.Anotar(Segundos(Relogio::now() - inicio));
    linhas = textos - 1;  // every rewritten line, and "Terminado!"

    Copiar(original, copia);
    inicio = Relogio::now();
    dravo::CorrigirArquivoC460(caminho, [](std::string_view) {}, &dravo::AplicacaoDravo::ProcessMessages);
    nucleoComBomba.Anotar(Segundos(Relogio::now() - inicio));

    Copiar(original, copia);
    inicio = Relogio::now();
    form.CorrigirCPFC4601->trigger();
    const auto fim = Relogio::now();
    comando.Anotar(Segundos(fim - inicio));
    correcaoNaJanela.Anotar(Segundos(fim - dialogoFechado));
    if (form.Label1->text() != QLatin1String("Terminado!")) {
      std::fprintf(stderr, "the window did not finish: label \"%s\"\n", qPrintable(form.Label1->text()));
      return 1;
    }
    std::filesystem::rename(copia, saidaDaJanela);

    inicio = Relogio::now();
    for (long long i = 0; i < linhas; ++i) dravo::AplicacaoDravo::ProcessMessages();
    bomba.Anotar(Segundos(Relogio::now() - inicio));

    // Every turn of event processing asks the system once whether anything is pending: the floor
    // under the pump's cost.
    inicio = Relogio::now();
    for (long long i = 0; i < linhas; ++i) poll(nullptr, 0, 0);
    chamadaAoSistema.Anotar(Segundos(Relogio::now() - inicio));

    char texto[48];
    const std::string fimDoTexto = "/" + std::to_string(linhas);
    inicio = Relogio::now();
    for (long long i = 0; i < linhas; ++i) {
      char* p = std::to_chars(texto, texto + 24, i).ptr;
      p = std::copy(fimDoTexto.begin(), fimDoTexto.end(), p);
      form.Label1->Receber(std::string_view(texto, static_cast<std::size_t>(p - texto)));
    }
    rotulo.Anotar(Segundos(Relogio::now() - inicio));

    Copiar(original, copia);
    const std::string comandoSed = "LC_ALL=C sed -i -E '/^\\|C460\\|/{/\\|000[0-9]/s/\\|000/|/g}' '" + caminho + "'";
    inicio = Relogio::now();
    if (std::system(comandoSed.c_str()) != 0) {
      std::fprintf(stderr, "sed failed\n");
      return 1;
    }
    sed.Anotar(Segundos(Relogio::now() - inicio));
    iguais = iguais && LerTudo(copia) == LerTudo(saidaDaJanela);
  }
  std::filesystem::remove(copia);
  std::filesystem::remove(saidaDaJanela);

  const double porLinhaUs = (correcaoNaJanela.segundos - nucleo.segundos) / static_cast<double>(linhas) * 1e6;
  std::printf("file: %s, %.1f MiB, %lld rewritten lines, best of %d\n", original.c_str(),
              static_cast<double>(std::filesystem::file_size(original)) / 1048576.0, linhas, repeticoes);
  std::printf("  correction run alone (no pump, no sink)  %8.3f s\n", nucleo.segundos);
  std::printf("  correction run with the pump, no sink       %8.3f s\n", nucleoComBomba.segundos);
  std::printf("  window: whole command, dialog included     %8.3f s\n", comando.segundos);
  std::printf("  window: from the dialog's OK to the end    %8.3f s\n", correcaoNaJanela.segundos);
  std::printf("  sed -i -E (the same rewrite)               %8.3f s\n", sed.segundos);
  std::printf("  message pump alone, once per line          %8.3f s  (%.3f us per call)\n", bomba.segundos,
              bomba.segundos / static_cast<double>(linhas) * 1e6);
  std::printf("  one poll() system call, once per line      %8.3f s  (%.3f us per call)\n", chamadaAoSistema.segundos,
              chamadaAoSistema.segundos / static_cast<double>(linhas) * 1e6);
  std::printf("  status label alone, once per line          %8.3f s  (%.3f us per text)\n", rotulo.segundos,
              rotulo.segundos / static_cast<double>(linhas) * 1e6);
  const double sobreONucleo = correcaoNaJanela.segundos / nucleo.segundos;
  const double sobreOSed = correcaoNaJanela.segundos / sed.segundos;
  std::printf("  window's cost per rewritten line           %8.3f us  (target <= 0.05)\n", porLinhaUs);
  std::printf("  OK to the end / run alone                  %8.2f     (target <= 1.5)\n", sobreONucleo);
  std::printf("  OK to the end / sed -i                     %8.2f     (target <= 0.3)\n", sobreOSed);
  std::printf("  window's bytes equal sed's: %s\n", iguais ? "yes" : "NO");
  const bool porLinhaOk = porLinhaUs <= 0.05, nucleoOk = sobreONucleo <= 1.5, sedOk = sobreOSed <= 0.3;
  const bool tudoOk = porLinhaOk && nucleoOk && sedOk && iguais;
  std::printf("%s: cost per rewritten line %s 0.05 us; OK to the end %s 1.5x the run and %s 0.3x sed\n",
              tudoOk ? "ok" : "MISSED", porLinhaOk ? "<=" : ">", nucleoOk ? "<=" : ">", sedOk ? "<=" : ">");
  return tudoOk ? 0 : 1;
}
