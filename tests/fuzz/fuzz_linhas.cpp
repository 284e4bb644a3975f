// The line cutter and the text form against a plain model, also for the cut that rewrites lines
// beginning with "a" as it goes. The input up to its first NUL byte is the file; the bytes after
// it, three at a time, replace lines of the list before the text form is checked again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ListaDeLinhas.h"

namespace {

using dravo::ListaDeLinhas;

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

// One byte at a time: a CR or an LF closes the line, and a CR takes one LF right after it along.
std::vector<std::string> CortarModelo(std::string_view s) {
  std::vector<std::string> linhas;
  std::string atual;
  bool aberta = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '\r' && c != '\n') {
      atual += c;
      aberta = true;
      continue;
    }
    linhas.push_back(atual);
    atual.clear();
    aberta = false;
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
  }
  if (aberta) linhas.push_back(atual);
  return linhas;
}

// The same bytes with every line end made CR LF, and CR LF after a last line that has none.
std::string ComCrLf(std::string_view s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      r += "\r\n";
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      r += s[i];
    }
  }
  if (!s.empty() && s.back() != '\r' && s.back() != '\n') r += "\r\n";
  return r;
}

std::string Juntar(const std::vector<std::string>& linhas) {
  std::string r;
  for (const std::string& l : linhas) r += l + "\r\n";
  return r;
}

std::string TextoDe(const ListaDeLinhas& lista, std::size_t maximo) {
  ListaDeLinhas::Texto texto(lista);
  std::vector<std::string_view> pedacos(maximo);
  std::string r;
  for (int vez = 0; vez < 2; ++vez) {  // handing out again from the start gives the same bytes
    texto.Reiniciar();
    std::string s;
    while (const std::size_t n = texto.Proximos(pedacos.data(), maximo)) {
      Exigir(n <= maximo);
      for (std::size_t i = 0; i < n; ++i) s.append(pedacos[i]);
    }
    Exigir(texto.Tamanho() == s.size());
    if (vez == 1) Exigir(s == r);
    r = std::move(s);
  }
  return r;
}

// The rewriting the cut is tried with: every line that begins with "a" loses its "b" bytes.
bool SemB(std::string_view linha, std::size_t legiveis, char* destino, std::size_t& tamanho) noexcept {
  if (legiveis < linha.size() || linha.find('b') == std::string_view::npos) return false;
  char* s = destino;
  for (char c : linha) {
    if (c != 'b') *s++ = c;
  }
  tamanho = static_cast<std::size_t>(s - destino);
  return true;
}

// The cut that rewrites, against the plain cut of the model followed by the rewriting line by line.
void ExigirCorteQueReescreve(std::string_view arquivo, std::size_t maximo) {
  dravo::Bloco b = dravo::NovoBloco(arquivo.size());
  if (!arquivo.empty()) std::memcpy(b.dados.get(), arquivo.data(), arquivo.size());
  const ListaDeLinhas lista(std::move(b), "a", SemB);
  std::vector<std::string> modelo = CortarModelo(arquivo);
  std::vector<std::int64_t> reescritas;
  for (std::size_t i = 0; i < modelo.size(); ++i) {
    if (modelo[i].starts_with("a") && modelo[i].find('b') != std::string::npos) {
      std::erase(modelo[i], 'b');
      reescritas.push_back(static_cast<std::int64_t>(i));
    }
  }
  Exigir(lista.Contagem() == static_cast<std::int64_t>(modelo.size()));
  for (std::size_t i = 0; i < modelo.size(); ++i) Exigir(lista.Linha(static_cast<std::int64_t>(i)) == modelo[i]);
  std::vector<std::int64_t> achadas;
  lista.ParaCadaReescrita([&](std::int64_t i) { achadas.push_back(i); });
  Exigir(achadas == reescritas);
  Exigir(TextoDe(lista, maximo) == Juntar(modelo));
  Exigir(lista.TemNul() == false);
}

void ExigirLinhas(const ListaDeLinhas& lista, const std::vector<std::string>& modelo) {
  Exigir(lista.Contagem() == static_cast<std::int64_t>(modelo.size()));
  for (std::size_t i = 0; i < modelo.size(); ++i) Exigir(lista.Linha(static_cast<std::int64_t>(i)) == modelo[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view entrada(reinterpret_cast<const char*>(dados), tamanho);
  const std::size_t nul = entrada.find('\0');
  const std::string_view arquivo = entrada.substr(0, nul);
  const std::string_view controle = nul == std::string_view::npos ? std::string_view() : entrada.substr(nul + 1);
  const std::size_t maximo = controle.empty() ? 1024 : 1 + static_cast<unsigned char>(controle[0]) % 7;

  ListaDeLinhas lista = ListaDeLinhas::DeTexto(arquivo);
  std::vector<std::string> modelo = CortarModelo(arquivo);
  ExigirLinhas(lista, modelo);
  const std::string texto = TextoDe(lista, maximo);
  Exigir(texto == ComCrLf(arquivo));
  Exigir(texto == Juntar(modelo));
  ExigirLinhas(ListaDeLinhas::DeTexto(texto), modelo);  // cutting the text form again
  ExigirCorteQueReescreve(arquivo, maximo);
  if (modelo.empty()) return 0;

  for (std::size_t p = 1; p + 3 <= controle.size(); p += 3) {
    const auto a = static_cast<unsigned char>(controle[p]);
    const auto b = static_cast<unsigned char>(controle[p + 1]);
    const auto c = static_cast<unsigned char>(controle[p + 2]);
    const std::size_t i = a % modelo.size();
    const auto li = static_cast<std::int64_t>(i);
    std::string novo;
    switch (b % 3) {
      case 0: {  // another line of the list, handed over as a view into the list
        const std::size_t j = c % modelo.size();
        novo = modelo[j];
        lista.Substituir(li, lista.Linha(static_cast<std::int64_t>(j)));
        break;
      }
      case 1: {  // the line's own tail, which overlaps the bytes it replaces
        const std::size_t k = c % (modelo[i].size() + 1);
        novo = modelo[i].substr(k);
        lista.Substituir(li, lista.Linha(li).substr(k));
        break;
      }
      default:  // new bytes, shorter or longer than the line
        novo.assign(c, static_cast<char>('a' + b % 26));
        lista.Substituir(li, novo);
        break;
    }
    modelo[i] = novo;
  }
  ExigirLinhas(lista, modelo);
  Exigir(TextoDe(lista, maximo) == Juntar(modelo));
  return 0;
}
