#include "RegraC460.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace dravo {
namespace {

struct Caso {
  const char* linha;
  const char* corrigida;  // nullptr: the line does not qualify
};

// Field values are made up.
const Caso kCasos[] = {
    {"|C460|2D|00|000123|01022015|150,00|0,98|4,50|00012345678901|CLIENTE A|",
     "|C460|2D|00|123|01022015|150,00|0,98|4,50|12345678901|CLIENTE A|"},
    {"|C460|2D|00|123|01022015|150,00|0,98|4,50|12345678901|CLIENTE A|", nullptr},
    {"|C460|2D|000|123|01022015|150,00|0,98|4,50|12345678901|CLIENTE A|", nullptr},
    {"|C460|2D|000|123|01022015|150,00|0,98|4,50|00012345678901|CLIENTE A|",
     "|C460|2D||123|01022015|150,00|0,98|4,50|12345678901|CLIENTE A|"},
    // the vertical bar that closes the prefix can begin a match
    {"|C460|0001|", "|C460|1|"},
    // only the first three zeros after a bar go
    {"|C460|0000|", "|C460|0|"},
    {"|C460|000000|", "|C460|000|"},
    {"|C460|0000000|", "|C460|0000|"},
    {"|C460|0000|0000|", "|C460|0|0|"},
    // every "|000" of a qualifying line goes, whatever follows it; letters keep their case
    {"|C460|000|000A|0009|", "|C460||A|9|"},
    {"|C460|x|000a|0001|", "|C460|x|a|1|"},
    {"|C460||0005|", "|C460||5|"},
    {"|C460|0003", "|C460|3"},
    {"|C460|9|0009", "|C460|9|9"},
    // Latin-1 bytes are copied as they are
    {"|C460|JO\xC3O|00012345678901|A\xE7\xE3o|", "|C460|JO\xC3O|12345678901|A\xE7\xE3o|"},
    // nothing to qualify
    {"|C460|", nullptr},
    {"|C460|000|", nullptr},
    {"|C460|000", nullptr},
    {"|C460|000x|00|", nullptr},
    {"", nullptr},
    {"|C460", nullptr},
    // the first six bytes must be exactly "|C460|"
    {"|c460|0001|", nullptr},
    {" |C460|0001|", nullptr},
    {"|C4600|0001|", nullptr},
    {"|C470|0001|", nullptr},
    {"\xEF\xBB\xBF|C460|0001|", nullptr},
};

TEST(RegraC460, CorrigeSoAsLinhasQueQualificam) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.linha);
    std::string corrigida = "intocada";
    const bool qualifica = CorrigirLinhaC460(c.linha, corrigida);
    if (c.corrigida == nullptr) {
      EXPECT_FALSE(qualifica);
      EXPECT_EQ(corrigida, "intocada");
    } else {
      EXPECT_TRUE(qualifica);
      EXPECT_EQ(corrigida, c.corrigida);
    }
  }
}

TEST(RegraC460, UmaLinhaCorrigidaPodeQualificarDeNovo) {
  std::string uma, duas;
  ASSERT_TRUE(CorrigirLinhaC460("|C460|0000000|", uma));
  EXPECT_EQ(uma, "|C460|0000|");
  ASSERT_TRUE(CorrigirLinhaC460(uma, duas));
  EXPECT_EQ(duas, "|C460|0|");
}

TEST(RegraC460, ReusaOBufferSemSobras) {
  std::string corrigida(1000, 'x');
  ASSERT_TRUE(CorrigirLinhaC460("|C460|0001|", corrigida));
  EXPECT_EQ(corrigida, "|C460|1|");
}

// The rule writing in place, as the line cut uses it: the line stands in a block with bytes after
// it that may be read (and would continue a "|000" or give it its digit if they counted), and is
// written at its own first byte or a few bytes before it.
std::string NoLugar(const std::string& linha, std::size_t antes, bool& qualifica) {
  const std::string depois = "0001|000";
  std::string bloco = std::string(8, '#') + linha + depois;
  std::size_t tamanho = 12345;
  qualifica = CorrigirLinhaC460Em(std::string_view(bloco.data() + 8, linha.size()), linha.size() + depois.size(),
                                  bloco.data() + 8 - antes, tamanho);
  EXPECT_EQ(bloco.substr(8 + linha.size()), depois);  // nothing written past the line
  if (!qualifica) {
    EXPECT_EQ(tamanho, 12345u);
    EXPECT_EQ(bloco.substr(8, linha.size()), linha);
    return {};
  }
  return bloco.substr(8 - antes, tamanho);
}

// Lines whose "|000" and digit fall at and across the edges of the 16 positions looked at together,
// and lines that end in the middle of one.
std::vector<Caso> CasosNasBordas(std::vector<std::string>& guardadas) {
  std::vector<std::pair<std::string, std::string>> pares;
  for (std::size_t antes = 0; antes < 40; ++antes) {
    const std::string enchimento(antes, 'a');
    pares.emplace_back("|C460|" + enchimento + "|0001|", "|C460|" + enchimento + "|1|");
    pares.emplace_back("|C460|" + enchimento + "|0001", "|C460|" + enchimento + "|1");
    pares.emplace_back("|C460|" + enchimento + "|000", "");
    pares.emplace_back("|C460|" + enchimento + "|0009|000", "|C460|" + enchimento + "|9|");
    pares.emplace_back("|C460|" + enchimento + "|000|000", "");
    pares.emplace_back("|C460|" + enchimento + "|0001|00", "|C460|" + enchimento + "|1|00");
  }
  std::vector<Caso> casos;
  for (const auto& [linha, corrigida] : pares) {
    guardadas.push_back(linha);
    guardadas.push_back(corrigida);
    casos.push_back({guardadas[guardadas.size() - 2].c_str(), corrigida.empty() ? nullptr : guardadas.back().c_str()});
  }
  return casos;
}

TEST(RegraC460, NoLugarENasBordasDasJanelas) {
  std::vector<std::string> guardadas;
  guardadas.reserve(1000);
  std::vector<Caso> casos(std::begin(kCasos), std::end(kCasos));
  const std::vector<Caso> bordas = CasosNasBordas(guardadas);
  casos.insert(casos.end(), bordas.begin(), bordas.end());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    std::string corrigida = "intocada";
    ASSERT_EQ(CorrigirLinhaC460(c.linha, corrigida), c.corrigida != nullptr);
    if (c.corrigida != nullptr) {
      EXPECT_EQ(corrigida, c.corrigida);
    }
    for (std::size_t antes : {0, 1, 3, 8}) {
      bool qualifica = false;
      const std::string noLugar = NoLugar(c.linha, antes, qualifica);
      EXPECT_EQ(qualifica, c.corrigida != nullptr) << antes;
      if (c.corrigida != nullptr) {
        EXPECT_EQ(noLugar, c.corrigida) << antes;
      }
    }
  }
}

}  // namespace
}  // namespace dravo
