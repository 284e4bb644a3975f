// The operating system seam: everything the record correction needs from the platform. Above it
// the core is portable; posix/SistemaPosix implements it for POSIX systems, and a Win32 version
// can take its place without touching the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Bloco.h"

namespace dravo {

// Bytes to be written, handed out as pieces in order. Lets a caller write a text without first
// copying it into one block.
class Conteudo {
 public:
  virtual ~Conteudo() = default;
  // Total number of bytes of all pieces.
  virtual std::uint64_t Tamanho() const = 0;
  // Starts handing out pieces from the first one again.
  virtual void Reiniciar() = 0;
  // Stores up to `maximo` next pieces in `pedacos` and returns how many; 0 once all were handed out.
  // The pieces stay valid until the next call.
  virtual std::size_t Proximos(std::string_view* pedacos, std::size_t maximo) = 0;
};

class Sistema {
 public:
  virtual ~Sistema() = default;

  // Reads the whole regular file at `caminho` into one block. Other programs may read the file
  // meanwhile but not write it. Raises EFOpenError (cannot open: missing, no access, not a regular
  // file, held for writing by another program), EReadError (the file changed size while read),
  // EOutOfMemory. The file is closed again on every way out.
  virtual Bloco LerArquivo(const std::string& caminho) = 0;

  // Makes the file at `caminho` hold exactly the bytes of `conteudo`, without ever leaving it
  // half-written: the bytes go to a new file in the same folder that takes the old file's place
  // only once it is complete and on disk. A symbolic link stays and its target is replaced.
  // Raises EFCreateError (the file or its folder cannot be written, or another program holds the
  // file; nothing was changed) and EWriteError (writing failed; the file is as it was, except
  // when only the final flush of the folder failed, after the new content took its place).
  virtual void GravarArquivo(const std::string& caminho, Conteudo& conteudo) = 0;

  // The full, absolute form of `caminho`, folded lexically ("." and ".." and repeated separators),
  // links not resolved. For messages.
  virtual std::string CaminhoCompleto(const std::string& caminho) = 0;

  // The system's own text for an error code, in the user's language, with trailing control
  // characters, blanks and full stops removed.
  virtual std::string TextoDoErro(int codigo) = 0;
};

// The system this program runs on.
Sistema& SistemaPadrao();

}  // namespace dravo
