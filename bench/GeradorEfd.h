// Synthetic fiscal files for the benchmarks: a retailer's EFD ICMS/IPI, or a file of bare line ends.
#pragma once

#include <cstdint>
#include <string>

namespace dravo::bench {

enum class TipoDeArquivo {
  // Blocks 0, B, C (cash registers: C400, C405, C420, C460 with C470 items, C490), D, E, G, H, K, 1
  // and 9 with correct line counts; Latin-1 names, CR LF. About a quarter of the lines are C460,
  // most of which the correction rewrites (COO and CPF padded with zeros), some not.
  Varejo,
  // CR LF pairs only: every line is empty.
  Quebras,
};

struct ResumoDoArquivo {
  std::uint64_t bytes = 0;
  std::uint64_t linhas = 0;
  std::uint64_t linhasC460 = 0;
  std::uint64_t linhasCorrigiveis = 0;  // C460 lines that hold "|000" and one more digit
};

// Writes a new file at `caminho`, replacing any file there, and returns what it holds. The same
// `semente` gives the same bytes. Varejo stops adding coupons as the size nears `tamanho`, so it
// ends within a few kilobytes of it (larger for tiny sizes: block 0 and one coupon come whole);
// Quebras holds exactly `tamanho` rounded down to an even number. Raises std::runtime_error naming the path and
// the system's reason.
ResumoDoArquivo GerarArquivo(TipoDeArquivo tipo, std::uint64_t tamanho, std::uint64_t semente,
                             const std::string& caminho);

}  // namespace dravo::bench
