/*
 * Generates input files for the benchmarks: either a file of nothing but CR LF line ends, or a
 * retail file of pipe-delimited Latin-1 records that grows until it nears the size asked for.
 * Linha composes each record in place, in the free space handed out by Destino, which batches
 * bytes into large writes to the file, or by Rascunho, which holds one cash register's day so that
 * the day's totals can be written ahead of its coupons. GeradorVarejo draws every value from one
 * seeded Sorteio and counts each record it writes, so that block-closing lines and block 9 carry
 * matching counts. GerarArquivo opens the file, runs one generator and closes it, returning the
 * line and byte counts and, for the retail file, how many C460 lines there are and how many of
 * them the rule would rewrite.
 */
#include "GeradorEfd.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dravo::bench {
namespace {

#ifdef _WIN32
// Binary mode: the C library would otherwise turn every LF into CR LF.
constexpr int kModoDeCriar = O_WRONLY | O_CREAT | O_TRUNC | O_BINARY;
#else
// O_TRUNC makes a second run over the same path start from an empty file instead of leaving the
// tail of a longer one; O_CLOEXEC keeps the descriptor out of any child process.
constexpr int kModoDeCriar = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
#endif

// ---------------------------------------------------------------------------------------------
// Bytes on their way to the file.

class Destino {
 public:
  // The 8 MiB buffer is allocated once, before the file is opened; a failed open throws with the
  // path and the errno text.
  explicit Destino(const std::string& caminho) : caminho_(caminho), dados_(new char[kCapacidade]) {
    fd_ = ::open(caminho.c_str(), kModoDeCriar, 0644);
    if (fd_ < 0) Falhar("não foi possível criar");
  }
  Destino(const Destino&) = delete;
  Destino& operator=(const Destino&) = delete;
  // Closes without flushing, so a generator that throws leaves only the bytes already sent; Fechar
  // is the path that writes the rest.
  ~Destino() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Room for one line or one piece; lines here are far shorter.
  char* Ponta() {
    // Flushing whenever less than kMaiorPedaco is free lets Linha write a whole line with no
    // bounds checks; the pointer stays valid only until the next Ponta or Acrescentar.
    if (kCapacidade - usado_ < kMaiorPedaco) Descarregar();
    return dados_.get() + usado_;
  }
  // The caller passes the end of what it wrote into the space from Ponta; nothing checks that it
  // stayed inside.
  void Avancar(const char* fim) { usado_ = static_cast<std::size_t>(fim - dados_.get()); }
  // Copies a text of any length in slices that fill the buffer, flushing each time it is full,
  // e.g. a 20 MiB day of coupons goes out as several full 8 MiB writes.
  void Acrescentar(std::string_view texto) {
    while (!texto.empty()) {
      if (usado_ == kCapacidade) Descarregar();
      const std::size_t n = std::min(texto.size(), kCapacidade - usado_);
      std::memcpy(dados_.get() + usado_, texto.data(), n);
      usado_ += n;
      texto.remove_prefix(n);
    }
  }
  // Bytes already handed to write plus bytes still buffered, i.e. the file's size once Fechar has
  // run; GeradorVarejo compares it against its target to know when to stop.
  std::uint64_t Escritos() const { return enviados_ + usado_; }

  // fd_ is set to -1 before throwing too, so the destructor never closes the descriptor a second
  // time.
  void Fechar() {
    Descarregar();
    if (::close(fd_) != 0) {
      fd_ = -1;
      Falhar("falha ao fechar");
    }
    fd_ = -1;
  }

  // The largest line a caller may write after one Ponta; Rascunho and LinhaDeVenda size their
  // spare room by it as well.
  static constexpr std::size_t kMaiorPedaco = 4096;

 private:
  // 8 MiB, so a 100 MiB file takes about thirteen write calls.
  static constexpr std::size_t kCapacidade = std::size_t{8} << 20;

  // Loops until the whole buffer is out, since write may accept fewer bytes than asked; a short
  // write just advances p and sends the rest.
  void Descarregar() {
    const char* p = dados_.get();
    std::size_t resta = usado_;
    while (resta > 0) {
      // Each call is capped at 1 GiB and the count is passed as unsigned, which fits the count
      // type that the Windows C runtime's write takes.
      const auto n = ::write(fd_, p, static_cast<unsigned>(std::min<std::size_t>(resta, std::size_t{1} << 30)));
      if (n < 0) {
        // A signal arriving before any byte is written is not an error; the same slice is tried
        // again.
        if (errno == EINTR) continue;
        Falhar("falha ao gravar");
      }
      p += n;
      resta -= static_cast<std::size_t>(n);
    }
    // enviados_ grows only after every byte is written, so Escritos never counts bytes that
    // failed.
    enviados_ += usado_;
    usado_ = 0;
  }

  // errno is read here, so this must be called right after the failing system call, before
  // anything else can change it.
  [[noreturn]] void Falhar(const char* oQue) const {
    throw std::runtime_error(std::string(oQue) + " \"" + caminho_ + "\": " + std::strerror(errno));
  }

  std::string caminho_;
  std::unique_ptr<char[]> dados_;
  std::size_t usado_ = 0;
  std::uint64_t enviados_ = 0;
  int fd_ = -1;
};

// A growing buffer for a cash register's day, which is written after its totals.
class Rascunho {
 public:
  char* Ponta() {
    // Grows to twice the size plus kMaiorPedaco, so the first call on an empty draft gets 4096
    // bytes; growing moves the data, so a pointer from an earlier Ponta must have been passed to
    // Avancar before this is called again.
    if (dados_.size() - usado_ < Destino::kMaiorPedaco) dados_.resize(dados_.size() * 2 + Destino::kMaiorPedaco);
    return dados_.data() + usado_;
  }
  // Same contract as Destino::Avancar: the end must lie inside the space that the last Ponta
  // handed out.
  void Avancar(const char* fim) { usado_ = static_cast<std::size_t>(fim - dados_.data()); }
  std::string_view Texto() const { return {dados_.data(), usado_}; }
  std::size_t Tamanho() const { return usado_; }
  void Limpar() { usado_ = 0; }

 private:
  std::vector<char> dados_;
  std::size_t usado_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Records and their counts.

enum Registro : int {
  // The enumerators index both kNomes and the per-record counts, so a record added here needs its
  // name at the same position in kNomes.
  k0000, k0001, k0005, k0100, k0150, k0190, k0200, k0990,
  kB001, kB990,
  kC001, kC400, kC405, kC420, kC460, kC470, kC490, kC990,
  kD001, kD990,
  kE001, kE100, kE110, kE990,
  kG001, kG990,
  kH001, kH990,
  kK001, kK990,
  k1001, k1010, k1990,
  k9001, k9900, k9990, k9999,
  kRegistros
};

// Indexed by Registro; block 9 writes its 9900 lines in this order.
constexpr std::array<std::string_view, kRegistros> kNomes = {
    "0000", "0001", "0005", "0100", "0150", "0190", "0200", "0990",
    "B001", "B990",
    "C001", "C400", "C405", "C420", "C460", "C470", "C490", "C990",
    "D001", "D990",
    "E001", "E100", "E110", "E990",
    "G001", "G990",
    "H001", "H990",
    "K001", "K990",
    "1001", "1010", "1990",
    "9001", "9900", "9990", "9999",
};

// One record line, built field by field: "|REG|" then each field followed by "|", then CR LF.
class Linha {
 public:
  // Writes the leading "|" and the record name, so a new line already reads "|C460|" before any
  // field is added.
  Linha(char* inicio, Registro r) : registro_(r), inicio_(inicio), p_(inicio) {
    *p_++ = '|';
    Txt(kNomes[r]);
  }
  Linha& Txt(std::string_view s) {
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
    *p_++ = '|';
    return *this;
  }
  Linha& Vazio() {
    *p_++ = '|';
    return *this;
  }
  // Zeros with width 1: plain decimal, e.g. 0 gives "0|" and 42 gives "42|".
  Linha& Num(std::uint64_t v) { return Zeros(v, 1); }
  // `v` in decimal, padded with zeros to `largura` digits.
  Linha& Zeros(std::uint64_t v, int largura) {
    // Twenty digits hold any 64-bit value, whose maximum has 20 decimal digits.
    char d[20];
    int n = 0;
    do {
      d[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    // The digits are gathered lowest first, then the padding is written, then the digits in
    // reverse, e.g. Zeros(7, 3) gives "007|"; a value wider than largura is written whole, never
    // cut.
    for (int i = n; i < largura; ++i) *p_++ = '0';
    while (n > 0) *p_++ = d[--n];
    *p_++ = '|';
    return *this;
  }
  // An amount of cents the way the file writes it: "1234,56".
  Linha& Valor(std::uint64_t centavos) { return Decimal(centavos, 100, 2); }
  // A quantity in thousandths, with three decimals after a comma, or none when whole: "2", "0,734".
  Linha& Quantidade(std::uint64_t milesimos) {
    // 2000 thousandths gives "2|"; 734 gives "0,734|" through Decimal.
    if (milesimos % 1000 == 0) return Num(milesimos / 1000);
    return Decimal(milesimos, 1000, 3);
  }
  Linha& Data(int dia, int mes, int ano) {
    // Day and month are written as two digits each with no separator, then the year through Zeros
    // as four digits and the closing "|", e.g. day 5 of month 1 begins "0501"; values above 99 are
    // not handled.
    p_[0] = static_cast<char>('0' + dia / 10);
    p_[1] = static_cast<char>('0' + dia % 10);
    p_[2] = static_cast<char>('0' + mes / 10);
    p_[3] = static_cast<char>('0' + mes % 10);
    p_ += 4;
    return Zeros(static_cast<std::uint64_t>(ano), 4);
  }
  // Ends the line and gives the position after it.
  char* Fim() {
    *p_++ = '\r';
    *p_++ = '\n';
    // The next line starts here, which is why Escrever and Cupom pass this straight to Avancar.
    return p_;
  }
  // The line as written so far; read before Fim, it has no CR LF, which is how Cupom tests a C460
  // line with Corrigivel.
  std::string_view Texto() const { return {inicio_, static_cast<std::size_t>(p_ - inicio_)}; }
  Registro Qual() const { return registro_; }

 private:
  // Builds the number backwards in d: the fraction digits lowest first, the comma, then the
  // integer digits, and writes d reversed; e.g. v 123456, escala 100 gives "1234,56|", and v 5
  // gives "0,05|" since the fraction is always padded to casas digits.
  Linha& Decimal(std::uint64_t v, std::uint64_t escala, int casas) {
    char d[24];
    int n = 0;
    // The fraction loop runs exactly casas times, which pads small fractions with zeros, e.g. 5
    // cents gives the digits 5, 0 and reads "05".
    std::uint64_t fracao = v % escala;
    for (int i = 0; i < casas; ++i) {
      d[n++] = static_cast<char>('0' + fracao % 10);
      fracao /= 10;
    }
    d[n++] = ',';
    std::uint64_t inteiro = v / escala;
    do {
      d[n++] = static_cast<char>('0' + inteiro % 10);
      inteiro /= 10;
    } while (inteiro != 0);
    while (n > 0) *p_++ = d[--n];
    *p_++ = '|';
    return *this;
  }

  Registro registro_;
  char* inicio_;
  char* p_;
};

// The rule's own test, to count what the run is expected to rewrite.
bool Corrigivel(std::string_view linha) {
  // Anything not starting with "|C460|", including a shorter line, is not rewritable.
  if (linha.substr(0, 6) != "|C460|") return false;
  // A line counts as soon as any "|000" is followed by a digit, e.g. the document padded to "000"
  // plus an eleven-digit number, and also a COO zero-padded to nine digits such as "|000012345".
  for (std::size_t i = linha.find("|000"); i != std::string_view::npos; i = linha.find("|000", i + 1)) {
    if (i + 4 < linha.size() && linha[i + 4] >= '0' && linha[i + 4] <= '9') return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Randomness and the texts it picks from.

class Sorteio {
 public:
  // The seed is mixed into the starting state, so the same seed always yields the same sequence
  // and the same file.
  explicit Sorteio(std::uint64_t semente) : estado_(semente * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint64_t Proximo() {
    // The state advances by a fixed constant on each call, and the result is scrambled by three
    // xor-shift and multiply steps before it is returned.
    std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [a, b]: the high half of the 128-bit product, from 32-bit halves, so that 32-bit
  // builds, which have no 128-bit integer, give the same bytes.
  std::uint64_t Entre(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t x = Proximo();
    const std::uint64_t y = b - a + 1;
    // y is the number of values in [a, b]; each of x and y is split into 32-bit halves so that
    // every partial product fits in 64 bits.
    const std::uint64_t xb = x & 0xFFFFFFFFu, xa = x >> 32, yb = y & 0xFFFFFFFFu, ya = y >> 32;
    // meio sums the upper half of the low product and the lower halves of the two cross products,
    // so that the carry they make together into the upper 64 bits is not lost.
    const std::uint64_t meio = (xb * yb >> 32) + (xa * yb & 0xFFFFFFFFu) + (xb * ya & 0xFFFFFFFFu);
    // The result is a + floor(x * y / 2^64), which is below a + y since x < 2^64; e.g. y 100 and x
    // 2^63 give a + 50.
    return a + xa * ya + (xa * yb >> 32) + (xb * ya >> 32) + (meio >> 32);
  }
  // Entre(1, 100) is uniform over 100 values, so Chance(66) is true about two times in three;
  // Chance(0) is never true and Chance(100) always is.
  bool Chance(int porCento) { return Entre(1, 100) <= static_cast<std::uint64_t>(porCento); }
  template <typename T, std::size_t N>
  const T& De(const std::array<T, N>& lista) {
    // The array's size N is fixed at compile time, so the index covers exactly its elements.
    return lista[static_cast<std::size_t>(Entre(0, N - 1))];
  }
  template <typename T>
  const T& De(const std::vector<T>& lista) {
    return lista[static_cast<std::size_t>(Entre(0, lista.size() - 1))];
  }

 private:
  std::uint64_t estado_;
};

// The file is Latin-1; the texts below are written readably and converted once.
std::string Latin1(std::string_view utf8) {
  std::string r;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A two-byte UTF-8 sequence led by 0xC3 maps to its second byte plus 0x40, e.g. "é" (C3 A9)
    // becomes E9; other bytes pass through, so the texts must use only characters that Latin-1
    // has.
    if (c == 0xC3 && i + 1 < utf8.size()) {
      r += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
    } else if (c == 0xC2 && i + 1 < utf8.size()) {
      r += utf8[++i];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string Maiusculas(std::string s) {
  for (char& ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Works on Latin-1 bytes, after conversion: a to z, and accented lowercase letters from 0xE0
    // to 0xFE except 0xF7, move down by 0x20 to their capitals.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) ch = static_cast<char>(c - 0x20);
  }
  return s;
}

std::vector<std::string> Latin1(std::initializer_list<std::string_view> textos) {
  std::vector<std::string> r;
  for (std::string_view t : textos) r.push_back(Latin1(t));
  return r;
}

const std::vector<std::string>& Prenomes() {
  // Built on the first call and kept, so each text is converted to Latin-1 once per process.
  static const auto lista = Latin1({
      "José", "João", "Maria", "Antônio", "Conceição", "Sebastião", "Luís", "Ângela", "Márcia",
      "Fábio", "Cláudia", "Inês", "Joaquim", "Lúcia", "Simão", "Vinícius", "Letícia", "Mônica",
      "Otávio", "Rogério", "Ana", "Francisco", "Raimunda", "Célia", "Estêvão", "Júlio", "Aurélio",
      "Glória", "Patrícia", "Cássio"});
  return lista;
}

const std::vector<std::string>& Sobrenomes() {
  static const auto lista = Latin1({
      "da Silva", "Gonçalves", "Araújo", "Magalhães", "Assunção", "da Conceição", "Brandão",
      "Falcão", "Simões", "Guimarães", "Ribeiro", "Damião", "Lopes", "Fernandes", "Pereira",
      "dos Santos", "Conceição Brito", "Antunes", "Bragança", "Lemos", "Sá", "Müller", "Gusmão",
      "Nóbrega", "Figueirêdo"});
  return lista;
}

const std::vector<std::string>& Produtos() {
  static const auto lista = Latin1({
      "Feijão carioca", "Arroz agulhinha", "Açúcar cristal", "Café torrado e moído",
      "Pão de forma", "Macarrão espaguete", "Óleo de soja", "Sabão em pó", "Maçã gala",
      "Limão tahiti", "Mamão formosa", "Requeijão cremoso", "Biscoito maisena", "Água mineral",
      "Refrigerante guaraná", "Cerveja pilsen", "Detergente líquido", "Papel higiênico",
      "Farinha de mandioca", "Pêssego em calda", "Feijão preto", "Coração de frango",
      "Linguiça toscana", "Presunto fatiado", "Queijo muçarela", "Iogurte de morango",
      "Chocolate ao leite", "Salsicha", "Condicionador", "Escova dental", "Esponja de aço",
      "Pão francês", "Tomate italiano", "Cebola", "Batata inglesa", "Filé de tilápia",
      "Açaí congelado", "Leite integral", "Manteiga com sal", "Sabonete", "Amaciante",
      "Extrato de tomate", "Fubá mimoso", "Polvilho azedo", "Goiabada cascão"});
  return lista;
}

const std::vector<std::string>& Marcas() {
  static const auto lista = Latin1({
      "Boa Esperança", "São Jorge", "Três Corações", "Ipê", "Sertãozinho", "Guarani", "Paraná",
      "Estrela do Sul", "Bom Jesus", "Tropical", "Mineirão", "Aliança", "Vitória", "Imperial"});
  return lista;
}

constexpr std::array<std::string_view, 8> kEmbalagens = {"1kg", "500g", "2L", "350ml", "12 un",
                                                         "5kg", "200g", "lata 350ml"};

// The code is written in 0190 and 0200 lines as it stands; the description is converted to Latin-1
// once, in Unidades.
struct Unidade {
  std::string_view codigo;
  std::string descricao;
};

const std::vector<Unidade>& Unidades() {
  static const std::vector<Unidade> lista = {
      {"UN", Latin1("Unidade")}, {"KG", Latin1("Quilograma")}, {"LT", Latin1("Litro")},
      {"CX", Latin1("Caixa")},   {"PC", Latin1("Peça")},       {"PCT", Latin1("Pacote")},
      {"FD", Latin1("Fardo")},   {"DZ", Latin1("Dúzia")}};
  return lista;
}

// How an item is taxed, which decides its totalizer on the cash register and its C490 group.
struct Tributacao {
  std::string_view totalizador;  // C420
  std::string_view numero;       // C420 NR_TOT, for taxed totalizers only
  std::string_view cst;
  std::string_view cfop;
  std::string_view aliquota;
  std::uint64_t aliquotaCentesimos;  // 1800 = 18 %
};

// The 0200 draw chooses these with weights of 45, 15, 12, 18 and 10 percent; only the first three
// have a nonzero rate and a totalizer number.
constexpr std::array<Tributacao, 5> kTributacoes = {{
    {"T1800", "01", "000", "5102", "18,00", 1800},
    {"T1200", "02", "000", "5102", "12,00", 1200},
    {"T0700", "03", "000", "5102", "7,00", 700},
    {"F1", "", "060", "5405", "0", 0},
    {"I1", "", "040", "5102", "0", 0},
}};

// Built once in Bloco0 and picked from for every coupon item; tributacao indexes kTributacoes.
struct Item {
  std::string codigo;
  std::string descricao;
  std::string_view unidade;
  bool aGranel;  // sold by weight: fractional quantities
  std::uint64_t precoCentavos;
  int tributacao;
  std::string ncm;
  std::string cest;
  std::string vendaDeUma;  // the whole C470 line of one unit, the most frequent sale
};

// Digits with their two check digits, as CPF (9 + 2) and CNPJ (12 + 2) carry them.
std::string ComVerificadores(std::string base, std::initializer_list<int> pesos1, std::initializer_list<int> pesos2) {
  // Two passes: the second runs over the base with the first check digit already appended, which
  // is why pesos2 has one weight more than pesos1.
  for (const auto& pesos : {pesos1, pesos2}) {
    int soma = 0;
    std::size_t i = 0;
    // pesos must have no more weights than base has digits; Cpf and Cnpj pass exactly as many
    // weights as digits.
    for (int p : pesos) soma += (base[i++] - '0') * p;
    const int resto = soma % 11;
    // Remainder 0 or 1 gives digit 0, any other gives 11 minus it, e.g. a sum of 100 leaves 1 and
    // gives 0, a sum of 103 leaves 4 and gives 7.
    base += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
  }
  return base;
}

// `n` random decimal digits, n <= 18.
std::string Digitos(Sorteio& s, int n, bool primeiroNaoZero = false) {
  // 10^n, which fits 64 bits for n up to 18; e.g. n 9 gives 1000000000.
  std::uint64_t limite = 1;
  for (int i = 0; i < n; ++i) limite *= 10;
  // With primeiroNaoZero the range starts at 10^(n-1), e.g. n 9 draws from 100000000 to 999999999,
  // so the first digit is never 0.
  std::uint64_t v = s.Entre(primeiroNaoZero ? limite / 10 : 0, limite - 1);
  std::string r(static_cast<std::size_t>(n), '0');
  for (int i = n - 1; i >= 0; --i, v /= 10) r[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
  return r;
}

std::string Cpf(Sorteio& s) {
  // Nine digits with a nonzero lead plus two check digits: eleven digits in all.
  return ComVerificadores(Digitos(s, 9, true), {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

std::string Cnpj(Sorteio& s) {
  // Eight random digits and "0001", then two check digits: fourteen digits in all.
  return ComVerificadores(Digitos(s, 8, true) + "0001", {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                          {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

// Twelve digits, "789" and nine random, then a check digit.
std::string Ean13(Sorteio& s) {
  std::string r = std::string("789").append(Digitos(s, 9));
  int soma = 0;
  // Weights alternate 1 and 3 from the first digit, e.g. the digits 7, 8, 9 add 7 + 24 + 9 = 40.
  for (std::size_t i = 0; i < r.size(); ++i) soma += (r[i] - '0') * (i % 2 == 0 ? 1 : 3);
  // The digit that brings the sum up to a multiple of ten, e.g. a sum of 87 gives 3 and a sum of
  // 90 gives 0.
  r += static_cast<char>('0' + (10 - soma % 10) % 10);
  return r;
}

// ---------------------------------------------------------------------------------------------
// The retailer's file.

constexpr int kAno = 2023;
constexpr int kMes = 1;
constexpr int kDiasDoMes = 31;
// What follows the last coupon (the day's C490, the closing blocks and block 9), so that the
// file ends near the size asked for.
constexpr std::uint64_t kReservaFinal = 2500;

// Writes the retail file in record order; every write goes through Escrever or Contar, and the
// counts they keep feed the block-closing lines and block 9, so a line written past them would
// make those counts disagree.
class GeradorVarejo {
 public:
  GeradorVarejo(std::uint64_t tamanho, std::uint64_t semente, Destino& destino)
      : alvo_(tamanho), s_(semente), d_(destino) {}

  // BlocoE must follow BlocoC, since the E110 amounts are the tax summed while block C writes its
  // C490 lines.
  ResumoDoArquivo Gerar() {
    Bloco0();
    EscreverBlocoVazio(kB001, kB990);
    BlocoC();
    EscreverBlocoVazio(kD001, kD990);
    BlocoE();
    EscreverBlocoVazio(kG001, kG990);
    EscreverBlocoVazio(kH001, kH990);
    EscreverBlocoVazio(kK001, kK990);
    Escrever(Linha(d_.Ponta(), k1001).Num(0));
    Linha l1010(d_.Ponta(), k1010);
    // The 1010 line carries thirteen "N" fields.
    for (int i = 0; i < 13; ++i) l1010.Txt("N");
    Escrever(l1010);
    // The count includes 1990 itself, added in EscreverFimDeBloco.
    EscreverFimDeBloco(k1990, {k1001, k1010});
    Bloco9();
    // Taken after block 9 and before Fechar, so it includes bytes still in the buffer.
    resumo_.bytes = d_.Escritos();
    return resumo_;
  }

 private:
  // Counts the line before Fim ends it and Avancar moves past it; the Linha must have been built
  // on d_.Ponta().
  void Escrever(Linha& l) { Contar(l); d_.Avancar(l.Fim()); }
  void Escrever(Linha&& l) { Escrever(l); }
  // Used directly by Cupom for C460 lines, which go to the draft rather than to d_.
  void Contar(const Linha& l) {
    ++resumo_.linhas;
    ++contagem_[l.Qual()];
  }

  void EscreverFimDeBloco(Registro fim, std::initializer_list<Registro> registros) {
    // Starts at 1 for the closing line itself, e.g. an empty block's opener plus its closer gives
    // 2.
    std::uint64_t n = 1;
    for (Registro r : registros) n += contagem_[r];
    Escrever(Linha(d_.Ponta(), fim).Num(n));
  }
  // An opener with 1, meaning the block has no data, followed by its closer with a count of 2.
  void EscreverBlocoVazio(Registro abertura, Registro fim) {
    Escrever(Linha(d_.Ponta(), abertura).Num(1));
    EscreverFimDeBloco(fim, {abertura});
  }

  void Bloco0() {
    const std::string nome = Latin1("Supermercado São João do Ipiranga Ltda");
    const std::string fantasia = Latin1("Supermercado São João");
    Escrever(Linha(d_.Ponta(), k0000)
                 .Txt("017").Num(0).Data(1, kMes, kAno).Data(kDiasDoMes, kMes, kAno)
                 .Txt(nome).Txt(cnpjDaLoja_).Vazio().Txt("SP").Txt("110042490114").Txt("3550308")
                 .Vazio().Vazio().Txt("A").Num(1));
    Escrever(Linha(d_.Ponta(), k0001).Num(0));
    Escrever(Linha(d_.Ponta(), k0005)
                 .Txt(fantasia).Txt("04266000").Txt(Latin1("Rua José Bonifácio")).Txt("1234").Vazio()
                 .Txt("Ipiranga").Txt("1133334444").Vazio().Txt("fiscal@saojoao.com.br"));
    Escrever(Linha(d_.Ponta(), k0100)
                 .Txt(Latin1("Antônio Carlos de Araújo")).Txt(Cpf(s_)).Txt("1SP123456O0").Vazio()
                 .Txt("01310100").Txt("Avenida Paulista").Txt("1000").Txt("Sala 12")
                 .Txt("Bela Vista").Txt("1133335555").Vazio().Txt("contabil@exemplo.com.br")
                 .Txt("3550308"));

    // One participant per MiB of target, between 5 and 80, e.g. 100 MiB gives 80.
    const std::uint64_t participantes = std::clamp<std::uint64_t>(alvo_ >> 20, 5, 80);
    for (std::uint64_t i = 1; i <= participantes; ++i) {
      const std::string nomeP = Latin1("Distribuidora ") + s_.De(Marcas()) + Latin1(" de Alimentos Ltda");
      // 10000 + i gives "10001" for i 1, whose first digit becomes "F"; this holds while i stays
      // below 90000, which the clamp to 80 ensures.
      std::string codigo = std::to_string(10000 + i);  // "F0001"
      codigo[0] = 'F';
      Escrever(Linha(d_.Ponta(), k0150)
                   .Txt(codigo).Txt(nomeP).Txt("01058")
                   .Txt(Cnpj(s_)).Vazio().Txt(Digitos(s_, 12, true)).Txt("3550308").Vazio()
                   .Txt(Latin1("Rua Itaú")).Num(s_.Entre(1, 3000)).Vazio().Txt(Latin1("Mooca")));
    }
    for (const Unidade& u : Unidades()) Escrever(Linha(d_.Ponta(), k0190).Txt(u.codigo).Txt(u.descricao));

    // One item per 40000 bytes of target, between 40 and 4000, e.g. 100 MiB gives 2621; never
    // empty, so De(itens_) always has something to pick.
    const std::uint64_t quantosItens = std::clamp<std::uint64_t>(alvo_ / 40000, 40, 4000);
    itens_.reserve(static_cast<std::size_t>(quantosItens));
    for (std::uint64_t i = 0; i < quantosItens; ++i) {
      Item it;
      // Items sold by weight get a short numeric code and unit KG; the rest get an EAN-13 code,
      // and 85 % of them unit UN.
      it.aGranel = s_.Chance(12);
      if (it.aGranel) {
        it.codigo = std::to_string(s_.Entre(1000, 99999));
        it.descricao = s_.De(Produtos()) + Latin1(" kg");
        it.unidade = "KG";
      } else {
        it.codigo = Ean13(s_);
        it.descricao = s_.De(Produtos()) + " " + s_.De(Marcas()) + " " + std::string(s_.De(kEmbalagens));
        it.unidade = s_.Chance(85) ? "UN" : s_.De(Unidades()).codigo;
      }
      // Unit prices from 0,99 to 49,99.
      it.precoCentavos = s_.Entre(99, 4999);
      const std::uint64_t t = s_.Entre(1, 100);
      // One draw from 1 to 100 mapped to the five entries of kTributacoes by cumulative cut points
      // 45, 60, 72 and 90.
      it.tributacao = t <= 45 ? 0 : t <= 60 ? 1 : t <= 72 ? 2 : t <= 90 ? 3 : 4;
      it.ncm = Digitos(s_, 8, true);
      // Only items in the "060" group get a 7-digit CEST; the others leave that field empty.
      if (kTributacoes[static_cast<std::size_t>(it.tributacao)].cst == "060") it.cest = Digitos(s_, 7, true);
      Linha l(d_.Ponta(), k0200);
      l.Txt(it.codigo).Txt(it.descricao).Txt(it.aGranel ? "" : it.codigo).Vazio().Txt(it.unidade).Txt("00")
          .Txt(it.ncm).Vazio().Txt(std::string_view(it.ncm).substr(0, 2)).Vazio()
          .Txt(kTributacoes[static_cast<std::size_t>(it.tributacao)].aliquota).Txt(it.cest);
      Escrever(l);
      // The C470 line for one unit at unit price, built once per item so that the most frequent
      // sale is copied rather than formatted again.
      it.vendaDeUma = LinhaDeVenda(it, 1000, it.precoCentavos);
      itens_.push_back(std::move(it));
    }
    EscreverFimDeBloco(k0990, {k0000, k0001, k0005, k0100, k0150, k0190, k0200});
  }

  // Zerar is never called: BlocoC makes a fresh Totais for each day.
  struct Totais {
    std::array<std::uint64_t, kTributacoes.size()> porTributacao{};
    std::uint64_t cancelados = 0;
    void Zerar() { *this = Totais{}; }
  };

  // True once the bytes written, the bytes still held in the draft and the reserve for what
  // follows reach the target, e.g. a 100 MiB target with 2 MiB in the draft stops about 2 MiB
  // earlier than with none.
  bool Cheio(std::uint64_t pendente) const { return d_.Escritos() + pendente + kReservaFinal >= alvo_; }

  void BlocoC() {
    Escrever(Linha(d_.Ponta(), kC001).Num(0));
    std::uint64_t caixa = 0;
    do {  // a tiny size still gets one register with one coupon
      ++caixa;
      const bool nomesEmMaiusculas = s_.Chance(50);
      const int larguraDoCoo = s_.Chance(50) ? 9 : 6;
      std::uint64_t coo = s_.Entre(1, 20000);
      std::uint64_t crz = s_.Entre(1, 900);
      std::uint64_t grandeTotal = s_.Entre(100000, 900000000);
      const std::uint64_t cro = s_.Entre(1, 3);
      static constexpr std::array<std::string_view, 4> kModelos = {
          "MP-4200 TH FI II", "IF EPSON TM-T900FA", "DARUMA MACH 2", "ELGIN FIT"};
      Escrever(Linha(d_.Ponta(), kC400).Txt("2D").Txt(s_.De(kModelos)).Txt(std::string("BE09").append(Digitos(s_, 16)))
                   .Zeros(caixa, 3));

      // Day 1 is always written for each register; later days stop as soon as the file is full,
      // and at most kDiasDoMes days are made.
      for (int dia = 1; dia <= kDiasDoMes && (dia == 1 || !Cheio(0)); ++dia) {
        rascunho_.Limpar();
        Totais totais;
        // 250 to 600 coupons a day; the first is always written so that no day is empty.
        const std::uint64_t cupons = s_.Entre(250, 600);
        // The draft's size counts as pending, because the day is appended only after its totals.
        for (std::uint64_t c = 0; c < cupons && (c == 0 || !Cheio(rascunho_.Tamanho())); ++c) {
          Cupom(++coo, larguraDoCoo, dia, nomesEmMaiusculas, totais);
        }
        // The gross sales of the day include cancelled coupons, and the running grand total of the
        // register grows by it.
        std::uint64_t bruto = totais.cancelados;
        for (std::uint64_t v : totais.porTributacao) bruto += v;
        grandeTotal += bruto;
        // COO is the last coupon number the day used, and CRZ grows by one each day.
        Escrever(Linha(d_.Ponta(), kC405).Data(dia, kMes, kAno).Num(cro).Num(++crz).Zeros(coo, larguraDoCoo)
                     .Valor(grandeTotal).Valor(bruto));
        for (std::size_t t = 0; t < kTributacoes.size(); ++t) {
          if (totais.porTributacao[t] == 0) continue;
          // Only taxations sold that day get a C420 line, in kTributacoes order.
          Escrever(Linha(d_.Ponta(), kC420).Txt(kTributacoes[t].totalizador).Valor(totais.porTributacao[t])
                       .Txt(kTributacoes[t].numero).Vazio());
        }
        if (totais.cancelados != 0) {
          // Cancelled coupons are totalled under their own C420 line with empty number fields.
          Escrever(Linha(d_.Ponta(), kC420).Txt("Can-T").Valor(totais.cancelados).Vazio().Vazio());
        }
        // The day's C460 and C470 lines go after its C405 and C420 lines, even though they were
        // made first.
        d_.Acrescentar(rascunho_.Texto());
        for (std::size_t t = 0; t < kTributacoes.size(); ++t) {
          const std::uint64_t v = totais.porTributacao[t];
          if (v == 0) continue;
          const Tributacao& tr = kTributacoes[t];
          // Tax in cents, rounded half up, e.g. 1234 cents at 1800 gives (2221200 + 5000) / 10000
          // = 222.
          const std::uint64_t icms = (v * tr.aliquotaCentesimos + 5000) / 10000;
          icmsDoMes_ += icms;
          Escrever(Linha(d_.Ponta(), kC490).Txt(tr.cst).Txt(tr.cfop).Txt(tr.aliquota).Valor(v)
                       .Valor(tr.aliquotaCentesimos ? v : 0).Valor(icms).Vazio());
        }
      }
    } while (!Cheio(0));
    // Block C's count covers every record written in it, including the C460 and C470 lines that
    // went through the draft.
    EscreverFimDeBloco(kC990, {kC001, kC400, kC405, kC420, kC460, kC470, kC490});
  }

  // One coupon, C460 and its C470 items, into the day's draft.
  void Cupom(std::uint64_t coo, int larguraDoCoo, int dia, bool maiusculas, Totais& totais) {
    // Items are drawn before the C460 line is written, because that line carries the coupon's
    // total.
    struct Venda {
      const Item* item;
      std::uint64_t milesimos;
      std::uint64_t valor;
    };
    std::array<Venda, 16> vendas;
    // At least one item; each further one with a 66 % chance, up to 16.
    std::size_t n = 1;
    while (n < vendas.size() && s_.Chance(66)) ++n;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Item& it = s_.De(itens_);
      // Bulk items sell 0,100 to 2,500 units; others sell one unit 80 % of the time, otherwise 2
      // to 6.
      const std::uint64_t milesimos = it.aGranel ? s_.Entre(100, 2500) : 1000 * (s_.Chance(80) ? 1 : s_.Entre(2, 6));
      // Price times quantity rounded to the nearest cent, e.g. 1999 cents at 734 thousandths gives
      // (1467266 + 500) / 1000 = 1467.
      vendas[i] = {&it, milesimos, (it.precoCentavos * milesimos + 500) / 1000};
      total += vendas[i].valor;
    }

    // A cancelled coupon, 2 % of them, has six empty fields after its number, its total goes to
    // the cancelled totalizer, and it gets no C470 lines.
    const bool cancelado = s_.Chance(2);
    Linha c460(rascunho_.Ponta(), kC460);
    c460.Txt("2D").Txt(cancelado ? "02" : "00").Zeros(coo, larguraDoCoo);
    if (cancelado) {
      c460.Vazio().Vazio().Vazio().Vazio().Vazio().Vazio();
      totais.cancelados += total;
    } else {
      // After the date and the total come two amounts taken from it at 0,65 % and 3 %, each
      // rounded half up.
      c460.Data(dia, kMes, kAno).Valor(total).Valor((total * 65 + 5000) / 10000).Valor((total * 300 + 5000) / 10000);
      // Buyer draw: 62 % a padded document, 13 % an eleven-digit one, 5 % fourteen digits, 20 %
      // none, which leaves the field empty.
      const std::uint64_t comprador = s_.Entre(1, 100);
      std::string documento;
      if (comprador <= 62) {
        documento = std::string("000").append(Cpf(s_));  // the cash register's 14-digit field, padded
      } else if (comprador <= 75) {
        documento = Cpf(s_);
      } else if (comprador <= 80) {
        documento = Cnpj(s_);
      }
      c460.Txt(documento);
      if (!documento.empty() && s_.Chance(70)) {
        std::string nome = s_.De(Prenomes()) + " " + s_.De(Sobrenomes());
        c460.Txt(maiusculas ? Maiusculas(std::move(nome)) : nome);
      } else {
        c460.Vazio();
      }
    }
    // Every C460 is counted, cancelled or not; the rule's test runs on the line before Fim adds CR
    // LF.
    ++resumo_.linhasC460;
    if (Corrigivel(c460.Texto())) ++resumo_.linhasCorrigiveis;
    // Counted but not through Escrever, since Escrever would advance d_ instead of the draft.
    Contar(c460);
    rascunho_.Avancar(c460.Fim());
    if (cancelado) return;

    // Each item adds to its taxation's total only for coupons not cancelled, so C420 and C490
    // match the C470 lines.
    for (std::size_t i = 0; i < n; ++i) {
      const Venda& v = vendas[i];
      totais.porTributacao[static_cast<std::size_t>(v.item->tributacao)] += v.valor;
      ++resumo_.linhas;
      // C470 lines are counted here by hand because they are written as raw bytes, not through a
      // Linha passed to Contar.
      ++contagem_[kC470];
      char* p = rascunho_.Ponta();
      // One unit reuses the item's prepared line byte for byte; any other quantity is formatted
      // afresh.
      if (v.milesimos == 1000) {
        std::memcpy(p, v.item->vendaDeUma.data(), v.item->vendaDeUma.size());
        rascunho_.Avancar(p + v.item->vendaDeUma.size());
      } else {
        rascunho_.Avancar(EscreverVenda(p, *v.item, v.milesimos, v.valor));
      }
    }
  }

  // Shared by LinhaDeVenda and Cupom so that a copied one-unit line and a freshly built one are
  // laid out alike.
  static char* EscreverVenda(char* p, const Item& it, std::uint64_t milesimos, std::uint64_t valor) {
    const Tributacao& tr = kTributacoes[static_cast<std::size_t>(it.tributacao)];
    return Linha(p, kC470).Txt(it.codigo).Quantidade(milesimos).Num(0).Txt(it.unidade).Valor(valor).Txt(tr.cst)
        .Txt(tr.cfop).Txt(tr.aliquota).Valor((valor * 65 + 5000) / 10000).Valor((valor * 300 + 5000) / 10000)
        .Fim();
  }
  // Builds the line in a stack buffer of kMaiorPedaco bytes, the same room that Ponta guarantees,
  // and keeps a copy of it.
  static std::string LinhaDeVenda(const Item& it, std::uint64_t milesimos, std::uint64_t valor) {
    char linha[Destino::kMaiorPedaco];
    return std::string(linha, EscreverVenda(linha, it, milesimos, valor));
  }

  void BlocoE() {
    Escrever(Linha(d_.Ponta(), kE001).Num(0));
    Escrever(Linha(d_.Ponta(), kE100).Data(1, kMes, kAno).Data(kDiasDoMes, kMes, kAno));
    // The month's tax, summed from the C490 lines, fills three of the amount fields; the others
    // are zero.
    Escrever(Linha(d_.Ponta(), kE110).Valor(icmsDoMes_).Valor(0).Valor(0).Valor(0).Valor(0).Valor(0).Valor(0)
                 .Valor(0).Valor(0).Valor(icmsDoMes_).Valor(0).Valor(icmsDoMes_).Valor(0).Valor(0));
    EscreverFimDeBloco(kE990, {kE001, kE100, kE110});
  }

  // Block 9 counts every record of the file, its own included.
  void Bloco9() {
    // Counts as they will stand once block 9 is written: 9001, 9990 and 9999 are set to 1 before
    // they exist.
    std::array<std::uint64_t, kRegistros> declarado = contagem_;
    declarado[k9001] = declarado[k9990] = declarado[k9999] = 1;
    // tipos becomes the number of 9900 lines, one per record with a nonzero count, 9900 among
    // them.
    std::uint64_t tipos = 1;  // the 9900 lines count themselves
    for (int r = 0; r < kRegistros; ++r) {
      if (r != k9900 && declarado[static_cast<std::size_t>(r)] != 0) ++tipos;
    }
    declarado[k9900] = tipos;
    Escrever(Linha(d_.Ponta(), k9001).Num(0));
    for (int r = 0; r < kRegistros; ++r) {
      const std::uint64_t n = declarado[static_cast<std::size_t>(r)];
      if (n != 0) Escrever(Linha(d_.Ponta(), k9900).Txt(kNomes[static_cast<std::size_t>(r)]).Num(n));
    }
    // 9001, the 9900 lines, 9990 itself and 9999.
    Escrever(Linha(d_.Ponta(), k9990).Num(1 + tipos + 1 + 1));
    // 9999 is not yet counted when Num runs, since Escrever counts after the line is built, hence
    // the + 1.
    Escrever(Linha(d_.Ponta(), k9999).Num(resumo_.linhas + 1));
  }

  const std::uint64_t alvo_;
  Sorteio s_;
  Destino& d_;
  Rascunho rascunho_;
  ResumoDoArquivo resumo_;
  std::array<std::uint64_t, kRegistros> contagem_{};
  std::vector<Item> itens_;
  std::uint64_t icmsDoMes_ = 0;
  const std::string cnpjDaLoja_ = "12345678000195";
};

// Fills the file with CR LF pairs only: tamanho / 2 lines, so an odd size gives one byte less,
// e.g. 5 gives 2 lines and 4 bytes.
ResumoDoArquivo GerarQuebras(std::uint64_t tamanho, Destino& d) {
  ResumoDoArquivo r;
  r.linhas = tamanho / 2;
  std::string pedaco;
  // A 1 MiB piece of 2^19 pairs, written whole or cut for the last slice; any cut keeps an even
  // length, so no pair is split.
  for (int i = 0; i < 1 << 19; ++i) pedaco += "\r\n";
  for (std::uint64_t resta = r.linhas * 2; resta > 0;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(resta, pedaco.size()));
    d.Acrescentar(std::string_view(pedaco).substr(0, n));
    resta -= n;
  }
  r.bytes = d.Escritos();
  return r;
}

}  // namespace

// Any tipo other than Quebras writes the retail file; the semente matters only there.
ResumoDoArquivo GerarArquivo(TipoDeArquivo tipo, std::uint64_t tamanho, std::uint64_t semente,
                             const std::string& caminho) {
  // Creates or truncates the file here, so a failure to open throws before anything is generated.
  Destino destino(caminho);
  ResumoDoArquivo r;
  if (tipo == TipoDeArquivo::Quebras) {
    r = GerarQuebras(tamanho, destino);
  } else {
    GeradorVarejo gerador(tamanho, semente, destino);
    r = gerador.Gerar();
  }
  // Flushes what is buffered and closes; if a generator threw before this, the destructor closes
  // the file with only the bytes already written.
  destino.Fechar();
  return r;
}

}  // namespace dravo::bench
