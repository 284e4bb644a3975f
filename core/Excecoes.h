// Error classes of the record correction. Every failure is an exception of one of these classes,
// each carrying its message text; no error codes leave the core.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace dravo {

class Exception : public std::exception {
 public:
  explicit Exception(std::string mensagem);
  // The message, exactly as it is shown to the user.
  const std::string& Message() const noexcept { return mensagem_; }
  const char* what() const noexcept override { return mensagem_.c_str(); }

 private:
  std::string mensagem_;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EFileStreamError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// "Cannot open file "<caminhoCompleto>". <causa>"
class EFOpenError : public EFileStreamError {
 public:
  EFOpenError(std::string_view caminhoCompleto, std::string_view causa);
};

// "Cannot create file "<caminhoCompleto>". <causa>"
class EFCreateError : public EFileStreamError {
 public:
  EFCreateError(std::string_view caminhoCompleto, std::string_view causa);
};

// A file that holds a NUL byte is no text file (signed files carry a binary tail); it is refused
// before anything is written.
class EArquivoNaoTexto : public EFileStreamError {
 public:
  explicit EArquivoNaoTexto(std::string_view caminhoCompleto);
};

class EFilerError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// "Stream write error"
class EWriteError : public EFilerError {
 public:
  EWriteError();
};

// "Stream read error"
class EReadError : public EFilerError {
 public:
  EReadError();
};

// "List index out of bounds (<indice>)"
class EStringListError : public Exception {
 public:
  explicit EStringListError(std::int64_t indice);
};

class EHeapException : public Exception {
 public:
  using Exception::Exception;
};

// "Out of memory"
class EOutOfMemory : public EHeapException {
 public:
  EOutOfMemory();
};

}  // namespace dravo
