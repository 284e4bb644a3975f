// dravo_medir_execucao [--piso] ARQUIVO
// Corrects ARQUIVO once, as the window would (a pump that does nothing), and prints on one line
// what it cost: the run's wall time and processor time (user and system), its peak resident memory
// above what the process held before (getrusage's ru_maxrss), and the file's size and line count.
// The file's folder must take a small file for a warm-up run. With --piso it only reads the file
// whole and writes it back whole, unchanged, through the same system calls: the floor of a run.
#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#else
#include <malloc.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CorrecaoC460.h"
#include "Sistema.h"
#include "UmPedaco.h"

namespace {

struct Uso {
  std::uint64_t pico;  // bytes
  double cpu;          // seconds, user and system
};

#ifdef _WIN32
Uso UsoAteAgora() {
  PROCESS_MEMORY_COUNTERS memoria{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memoria, sizeof memoria);
  FILETIME criado, fim, sistema, usuario;
  ::GetProcessTimes(::GetCurrentProcess(), &criado, &fim, &sistema, &usuario);
  const auto segundos = [](const FILETIME& t) {
    return static_cast<double>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime) / 1e7;
  };
  return {static_cast<std::uint64_t>(memoria.PeakWorkingSetSize), segundos(usuario) + segundos(sistema)};
}
#else
Uso UsoAteAgora() {
  struct rusage uso {};
  getrusage(RUSAGE_SELF, &uso);
  const auto segundos = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {static_cast<std::uint64_t>(uso.ru_maxrss) * 1024,  // Linux counts in KiB
          segundos(uso.ru_utime) + segundos(uso.ru_stime)};
}
#endif

// The written file ends every line with CR LF, so its lines are its LF bytes.
std::uint64_t ContarLinhas(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::vector<char> buf(std::size_t{1} << 20);
  std::uint64_t linhas = 0;
  while (f.read(buf.data(), static_cast<std::streamsize>(buf.size())) || f.gcount() > 0) {
    linhas += static_cast<std::uint64_t>(std::count(buf.data(), buf.data() + f.gcount(), '\n'));
  }
  return linhas;
}

// One run on a tiny file first, so that the code of a run is loaded before the baseline is taken
// and the peak counts the run's data only. The allocator is then put back as a fresh process has
// it: freeing the run's big buffers raised its threshold for serving blocks from the system.
void Aquecer(const std::string& caminho) {
  const std::string pequeno = caminho + ".aquecimento";
  std::ofstream(pequeno, std::ios::binary) << "|0000|017|\r\n|C460|2D|00|000123|\r\n";
  dravo::CorrigirArquivoC460(pequeno, [](std::string_view) {}, [] {});
  std::remove(pequeno.c_str());
#ifndef _WIN32
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const bool piso = argc == 3 && std::string_view(argv[1]) == "--piso";
  if (argc != 2 && !piso) {
    std::fprintf(stderr, "uso: dravo_medir_execucao [--piso] ARQUIVO\n");
    return 2;
  }
  const std::string caminho = argv[argc - 1];
  try {
    std::ifstream f(caminho, std::ios::binary | std::ios::ate);
    if (!f) throw std::runtime_error("não foi possível abrir " + caminho);
    const auto bytes = static_cast<std::uint64_t>(f.tellg());
    f.close();

    Aquecer(caminho);
    std::string ultimo;
    std::uint64_t textos = 0;
    const Uso antes = UsoAteAgora();
    const auto inicio = std::chrono::steady_clock::now();
    if (piso) {
      const dravo::Bloco bloco = dravo::SistemaPadrao().LerArquivo(caminho);
      dravo::bench::UmPedaco texto(std::string_view(bloco.dados.get(), bloco.tamanho));
      dravo::SistemaPadrao().GravarArquivo(caminho, texto);
    } else {
      dravo::CorrigirArquivoC460(
          caminho,
          [&](std::string_view texto) {
            ultimo.assign(texto);
            ++textos;
          },
          [] {});
    }
    const std::chrono::duration<double> duracao = std::chrono::steady_clock::now() - inicio;
    const Uso depois = UsoAteAgora();
    const std::uint64_t base = antes.pico;
    const std::uint64_t pico = depois.pico - base;
    const double cpu = depois.cpu - antes.cpu;
    const std::uint64_t linhas = ContarLinhas(caminho);

    std::printf("bytes=%llu linhas=%llu segundos=%.4f cpu=%.4f mb_s=%.1f pico=%llu base=%llu pico_por_byte=%.4f "
                "acima_de_tamanho_mais_8_por_linha=%lld textos=%llu ultimo=%s\n",
                static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(linhas), duracao.count(), cpu,
                static_cast<double>(bytes) / 1e6 / duracao.count(), static_cast<unsigned long long>(pico),
                static_cast<unsigned long long>(base), bytes ? static_cast<double>(pico) / static_cast<double>(bytes) : 0.0,
                static_cast<long long>(pico) - static_cast<long long>(bytes + 8 * linhas),
                static_cast<unsigned long long>(textos), ultimo.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dravo_medir_execucao: %s\n", e.what());
    return 1;
  }
  return 0;
}
