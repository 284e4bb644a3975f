#include "RegraC460.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace dravo
