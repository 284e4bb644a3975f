// Finding the line ends of a block a stretch at a time: the part of cutting a block into lines that
// looks at every byte. The vector instructions it uses are chosen when the program starts, from
// what the processor has; every choice finds exactly the same.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dravo {

// The bytes one call looks at, at most.
inline constexpr std::size_t kBytesPorTrecho = 4096;
// The entries `fins` must hold: one per byte of a stretch and a few that may be written past the
// last end found.
inline constexpr std::size_t kEntradasDeFins = kBytesPorTrecho + 8;

struct Trecho {
  std::size_t fins = 0;  // entries of `fins` that hold a line end
  bool nul = false;      // a NUL byte is among the bytes looked at
};

// Looks at the bytes from `p` up to p + kBytesPorTrecho or `fimDoBloco`, whichever comes first, and
// stores in `fins`, in order, one entry for each line end that begins there: its distance from `p`
// times two, plus one when the line end is CR LF (two bytes, the LF maybe just past the stretch).
// A line end is CR LF, a CR alone or an LF alone; an LF right after a CR belongs to that CR's line
// end, also when the CR lies just before `p` (from `inicioDoBloco` on), and is no end of its own.
// `fins` holds kEntradasDeFins entries.
Trecho VarrerFinsDeLinha(const char* inicioDoBloco, const char* fimDoBloco, const char* p, std::uint32_t* fins);

// The instruction sets the scan can use. Simples is plain code and runs everywhere.
enum class Instrucoes { Simples, Sse2, Avx2 };

// Whether this build and this processor can use `instrucoes`.
bool Disponivel(Instrucoes instrucoes);
// The set VarrerFinsDeLinha uses: the fastest one available.
Instrucoes InstrucoesEmUso();
// VarrerFinsDeLinha with a given instruction set, which must be available: for comparing them.
Trecho VarrerFinsDeLinhaCom(Instrucoes instrucoes, const char* inicioDoBloco, const char* fimDoBloco, const char* p,
                            std::uint32_t* fins);

}  // namespace dravo
