// dravo_gerar_efd --tipo varejo|quebras --tamanho 100M|1G|<bytes> --saida CAMINHO [--semente N]
// Writes a synthetic fiscal file for the benchmarks and prints one line saying what it holds.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "GeradorEfd.h"

namespace {

// K, M, G and T scale by the same powers of 1024 as KiB, MiB, GiB and TiB, so "1G" and "1GiB" both
// mean 1073741824 bytes.
constexpr const char* kUso =
    "uso: dravo_gerar_efd --tipo varejo|quebras --tamanho 100M|1G|<bytes> --saida CAMINHO [--semente N]\n"
    "  K, M, G e T (ou KiB, MiB, GiB, TiB) multiplicam por 1024, 1024^2, 1024^3 e 1024^4.\n";

// Accepts only plain decimal digits, with no sign or spaces, and an empty text fails. A digit is
// refused once v passes (UINT64_MAX - 9) / 10, so v * 10 + 9 cannot wrap. `valor` changes only on
// success.
bool LerNumero(std::string_view texto, std::uint64_t& valor) {
  if (texto.empty()) return false;
  std::uint64_t v = 0;
  for (char c : texto) {
    if (c < '0' || c > '9' || v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  valor = v;
  return true;
}

bool LerTamanho(std::string_view texto, std::uint64_t& bytes) {
  struct Sufixo {
    std::string_view texto;
    int potencia;
  };
  static constexpr Sufixo kSufixos[] = {{"KiB", 1}, {"MiB", 2}, {"GiB", 3}, {"TiB", 4},
                                        {"K", 1},   {"M", 2},   {"G", 3},   {"T", 4}};
  int potencia = 0;
  for (const Sufixo& s : kSufixos) {
    // The suffix must leave at least one character in front, so a bare "K" is not stripped and
    // then fails as a number. Example: "100M" leaves "100" with power 2, giving 100 * 1024 * 1024
    // = 104857600.
    if (texto.size() > s.texto.size() && texto.ends_with(s.texto)) {
      texto.remove_suffix(s.texto.size());
      potencia = s.potencia;
      break;
    }
  }
  std::uint64_t v = 0;
  if (!LerNumero(texto, v)) return false;
  for (int i = 0; i < potencia; ++i) {
    // Checked before each multiply, so an oversized size is refused rather than wrapped.
    if (v > UINT64_MAX / 1024) return false;
    v *= 1024;
  }
  bytes = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tipo, saida;
  std::uint64_t tamanho = 0, semente = 1;
  bool temTamanho = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view opcao = argv[i];
    // An option given as the last argument has no value, and this exits with 2.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "falta o valor de %s\n%s", argv[i], kUso);
      return 2;
    }
    const std::string_view valor = argv[++i];
    bool certo = true;
    if (opcao == "--tipo") {
      tipo = valor;
      certo = tipo == "varejo" || tipo == "quebras";
    } else if (opcao == "--tamanho") {
      certo = temTamanho = LerTamanho(valor, tamanho);
    } else if (opcao == "--saida") {
      saida = valor;
      certo = !saida.empty();
    } else if (opcao == "--semente") {
      certo = LerNumero(valor, semente);
    } else {
      certo = false;
    }
    if (!certo) {
      // i was already moved onto the value, so argv[i - 1] is the option.
      std::fprintf(stderr, "opção inválida: %s %s\n%s", argv[i - 1], argv[i], kUso);
      return 2;
    }
  }
  // The seed may be left out and stays 1; the other three options are required.
  if (tipo.empty() || !temTamanho || saida.empty()) {
    std::fprintf(stderr, "%s", kUso);
    return 2;
  }

  try {
    const auto r = dravo::bench::GerarArquivo(
        tipo == "quebras" ? dravo::bench::TipoDeArquivo::Quebras : dravo::bench::TipoDeArquivo::Varejo, tamanho,
        semente, saida);
    std::printf("%s: bytes=%llu linhas=%llu c460=%llu corrigiveis=%llu\n", saida.c_str(),
                static_cast<unsigned long long>(r.bytes), static_cast<unsigned long long>(r.linhas),
                static_cast<unsigned long long>(r.linhasC460), static_cast<unsigned long long>(r.linhasCorrigiveis));
  } catch (const std::exception& e) {
    // Exit 1 means the file could not be made, and exit 2 means the arguments were wrong.
    std::fprintf(stderr, "dravo_gerar_efd: %s\n", e.what());
    return 1;
  }
  return 0;
}
