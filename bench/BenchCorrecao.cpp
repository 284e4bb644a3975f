// The speed of each stage of a correction run, in bytes of the input file per processor second:
//   dravo_bench [--arquivo=VAREJO] [--quebras=QUEBRAS] [Google Benchmark options]
// Without --arquivo, a 100 MiB retail file is generated in $TMPDIR (or /dev/shm) and removed at the
// end; without --quebras, the bare-line-end stages are left out. Copies and rewritten files go next
// to the file read, so put it on tmpfs to keep disk flushes out of the figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "ArquivoDeLinhas.h"
#include "Bloco.h"
#include "CorrecaoC460.h"
#include "GeradorEfd.h"
#include "ListaDeLinhas.h"
#include "RegraC460.h"
#include "Sistema.h"
#include "UmPedaco.h"

namespace {

std::string g_varejo;
std::string g_quebras;

std::uint64_t Tamanho(const std::string& caminho) { return std::filesystem::file_size(caminho); }

// The file's bytes in a fresh block, as LerArquivo hands them over.
dravo::Bloco CopiaEmMemoria(const dravo::Bloco& original) {
  dravo::Bloco b = dravo::NovoBloco(original.tamanho);
  std::memcpy(b.dados.get(), original.dados.get(), b.tamanho);
  return b;
}

// The list as the correction run holds it before writing: cut with every qualifying line rewritten.
dravo::ListaDeLinhas Corrigida(const dravo::Bloco& original) {
  return dravo::ListaDeLinhas(CopiaEmMemoria(original), dravo::kPrefixoC460, dravo::CorrigirLinhaC460Em);
}

void Contabilizar(benchmark::State& state, const std::string& caminho) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Tamanho(caminho)));
}

// ---------------------------------------------------------------------------------------------

// The whole file into one block, nothing else: the floor under LerLinhas.
void BM_LerArquivo(benchmark::State& state, const std::string* caminho) {
  for (auto _ : state) {
    dravo::Bloco b = dravo::SistemaPadrao().LerArquivo(*caminho);
    benchmark::DoNotOptimize(b.dados.get());
  }
  Contabilizar(state, *caminho);
}

// What memchr-like speed means here: one memchr per line over the block in memory.
void BM_ReferenciaMemchr(benchmark::State& state, const std::string* caminho) {
  const dravo::Bloco bloco = dravo::SistemaPadrao().LerArquivo(*caminho);
  for (auto _ : state) {
    const char* p = bloco.dados.get();
    const char* const fim = p + bloco.tamanho;
    std::size_t linhas = 0;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(fim - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++linhas;
    }
    benchmark::DoNotOptimize(linhas);
  }
  Contabilizar(state, *caminho);
}

// Cutting a block in memory into lines: LerLinhas without the system.
void BM_CortarLinhas(benchmark::State& state, const std::string* caminho) {
  const dravo::Bloco original = dravo::SistemaPadrao().LerArquivo(*caminho);
  for (auto _ : state) {
    state.PauseTiming();
    dravo::Bloco b = CopiaEmMemoria(original);
    state.ResumeTiming();
    dravo::ListaDeLinhas lista(std::move(b));
    benchmark::DoNotOptimize(lista.Contagem());
    state.PauseTiming();  // releasing the list is not cutting
    { dravo::ListaDeLinhas fora(std::move(lista)); }
    state.ResumeTiming();
  }
  Contabilizar(state, *caminho);
}

void BM_LerLinhas(benchmark::State& state, const std::string* caminho) {
  for (auto _ : state) {
    dravo::ListaDeLinhas lista = dravo::LerLinhas(*caminho);
    benchmark::DoNotOptimize(lista.Contagem());
  }
  Contabilizar(state, *caminho);
}

// The rule alone over every line of a plain cut, nothing stored.
void BM_RegraC460(benchmark::State& state, const std::string* caminho) {
  const dravo::ListaDeLinhas lista = dravo::LerLinhas(*caminho);
  std::string corrigida;
  for (auto _ : state) {
    std::int64_t corrigiveis = 0;
    for (std::int64_t i = 0; i < lista.Contagem(); ++i) {
      corrigiveis += dravo::CorrigirLinhaC460(lista.Linha(i), corrigida) ? 1 : 0;
    }
    benchmark::DoNotOptimize(corrigiveis);
  }
  Contabilizar(state, *caminho);
}

// What the run does between the read and the write: the block cut into lines, every C460 line
// rewritten and the text form laid down in the block on the way.
void BM_CortarECorrigir(benchmark::State& state, const std::string* caminho) {
  const dravo::Bloco original = dravo::SistemaPadrao().LerArquivo(*caminho);
  for (auto _ : state) {
    state.PauseTiming();
    dravo::Bloco b = CopiaEmMemoria(original);
    state.ResumeTiming();
    dravo::ListaDeLinhas lista(std::move(b), dravo::kPrefixoC460, dravo::CorrigirLinhaC460Em);
    benchmark::DoNotOptimize(lista.Contagem());
    state.PauseTiming();
    { dravo::ListaDeLinhas fora(std::move(lista)); }
    state.ResumeTiming();
  }
  Contabilizar(state, *caminho);
}

// Writing the corrected list safely to a new path in the same folder, replaced each time.
void BM_GravarLinhas(benchmark::State& state, const std::string* caminho) {
  const dravo::ListaDeLinhas lista = Corrigida(dravo::SistemaPadrao().LerArquivo(*caminho));
  const std::string destino = *caminho + ".gravado";
  for (auto _ : state) dravo::GravarLinhas(lista, destino);
  std::filesystem::remove(destino);
  Contabilizar(state, *caminho);
}

// What any run that reads the file whole and writes it back whole pays, with no work in between:
// the floor under CorrigirArquivoC460, to hold against cp.
void BM_PisoLerEGravar(benchmark::State& state, const std::string* caminho) {
  const std::string copia = *caminho + ".piso";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(*caminho, copia, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    dravo::Bloco b = dravo::SistemaPadrao().LerArquivo(copia);
    dravo::bench::UmPedaco texto(std::string_view(b.dados.get(), b.tamanho));
    dravo::SistemaPadrao().GravarArquivo(copia, texto);
  }
  std::filesystem::remove(copia);
  Contabilizar(state, *caminho);
}

// The whole run, as the window makes it; the file is put back as it was between runs.
void BM_CorrigirArquivoC460(benchmark::State& state, const std::string* caminho) {
  const std::string copia = *caminho + ".corrigido";
  std::size_t textos = 0;
  const dravo::SaidaDeProgresso saida = [&](std::string_view texto) { textos += texto.size(); };
  const dravo::BombaDeMensagens bomba = [] {};
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(*caminho, copia, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    dravo::CorrigirArquivoC460(copia, saida, bomba);
  }
  benchmark::DoNotOptimize(textos);
  std::filesystem::remove(copia);
  Contabilizar(state, *caminho);
}

void Registrar(const char* nome, void (*f)(benchmark::State&, const std::string*), const std::string* caminho) {
  // Rates per second of processor time (user and system: on tmpfs nothing waits for a disk), which
  // other work on a shared machine disturbs less than wall time; both times are shown.
  benchmark::RegisterBenchmark(nome, f, caminho)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

std::string PastaTemporaria() {
  if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t != '\0') return t;
  return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--arquivo=")) {
      g_varejo = a.substr(10);
    } else if (a.starts_with("--quebras=")) {
      g_quebras = a.substr(10);
    } else {
      std::fprintf(stderr, "opção desconhecida: %s\n", argv[i]);
      return 2;
    }
  }

  std::string gerado;
  if (g_varejo.empty()) {
    gerado = PastaTemporaria() + "/dravo-bench-" + std::to_string(::getpid()) + ".txt";
    dravo::bench::GerarArquivo(dravo::bench::TipoDeArquivo::Varejo, std::uint64_t{100} << 20, 1, gerado);
    g_varejo = gerado;
  }
  benchmark::AddCustomContext("arquivo", g_varejo + " (" + std::to_string(Tamanho(g_varejo)) + " bytes)");
  if (!g_quebras.empty()) {
    benchmark::AddCustomContext("quebras", g_quebras + " (" + std::to_string(Tamanho(g_quebras)) + " bytes)");
  }

  Registrar("Varejo/LerArquivo", BM_LerArquivo, &g_varejo);
  Registrar("Varejo/ReferenciaMemchr", BM_ReferenciaMemchr, &g_varejo);
  Registrar("Varejo/CortarLinhas", BM_CortarLinhas, &g_varejo);
  Registrar("Varejo/LerLinhas", BM_LerLinhas, &g_varejo);
  Registrar("Varejo/RegraC460", BM_RegraC460, &g_varejo);
  Registrar("Varejo/CortarECorrigir", BM_CortarECorrigir, &g_varejo);
  Registrar("Varejo/GravarLinhas", BM_GravarLinhas, &g_varejo);
  Registrar("Varejo/CorrigirArquivoC460", BM_CorrigirArquivoC460, &g_varejo);
  Registrar("Varejo/PisoLerEGravar", BM_PisoLerEGravar, &g_varejo);
  if (!g_quebras.empty()) {
    Registrar("Quebras/LerArquivo", BM_LerArquivo, &g_quebras);
    Registrar("Quebras/CortarLinhas", BM_CortarLinhas, &g_quebras);
    Registrar("Quebras/LerLinhas", BM_LerLinhas, &g_quebras);
    Registrar("Quebras/GravarLinhas", BM_GravarLinhas, &g_quebras);
    Registrar("Quebras/CorrigirArquivoC460", BM_CorrigirArquivoC460, &g_quebras);
  }

  int resultado = 0;
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dravo_bench: %s\n", e.what());
    resultado = 1;
  }
  benchmark::Shutdown();
  if (!gerado.empty()) std::filesystem::remove(gerado);
  return resultado;
}
