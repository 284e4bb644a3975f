/*
 * Checks the exact text of each exception's Message and the inheritance tree among the exception
 * types.
 */
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace dravo {
namespace {

TEST(Excecoes, MensagensExatas) {
  EXPECT_EQ(EFOpenError("/tmp/a b.txt", "No such file or directory").Message(),
            "Cannot open file \"/tmp/a b.txt\". No such file or directory");
  EXPECT_EQ(EFCreateError("/x", "Permission denied").Message(), "Cannot create file \"/x\". Permission denied");
  // An empty reason still keeps the ". " separator after the quoted path.
  EXPECT_EQ(EFOpenError("/x", "").Message(), "Cannot open file \"/x\". ");
  EXPECT_EQ(EWriteError().Message(), "Stream write error");
  EXPECT_EQ(EReadError().Message(), "Stream read error");
  // The index goes in parentheses as given, negative values included.
  EXPECT_EQ(EStringListError(-1).Message(), "List index out of bounds (-1)");
  EXPECT_EQ(EStringListError(1000).Message(), "List index out of bounds (1000)");
  EXPECT_EQ(EOutOfMemory().Message(), "Out of memory");
  // what() returns the same text as Message().
  EXPECT_STREQ(EOutOfMemory().what(), "Out of memory");
  EXPECT_EQ(EArquivoNaoTexto("/a/b").Message(),
            "O arquivo \"/a/b\" não é um arquivo de texto (contém o byte 0) e não foi alterado.");
}

TEST(Excecoes, Hierarquia) {
  static_assert(std::is_base_of_v<std::exception, Exception>);
  static_assert(std::is_base_of_v<Exception, EStreamError>);
  static_assert(std::is_base_of_v<EStreamError, EFileStreamError>);
  static_assert(std::is_base_of_v<EFileStreamError, EFOpenError>);
  static_assert(std::is_base_of_v<EFileStreamError, EFCreateError>);
  // Code that catches EFileStreamError also catches EArquivoNaoTexto.
  static_assert(std::is_base_of_v<EFileStreamError, EArquivoNaoTexto>);
  static_assert(std::is_base_of_v<EStreamError, EFilerError>);
  static_assert(std::is_base_of_v<EFilerError, EWriteError>);
  static_assert(std::is_base_of_v<EFilerError, EReadError>);
  static_assert(std::is_base_of_v<Exception, EStringListError>);
  static_assert(std::is_base_of_v<Exception, EHeapException>);
  static_assert(std::is_base_of_v<EHeapException, EOutOfMemory>);
  // List index errors stay outside the stream branch.
  static_assert(!std::is_base_of_v<EStreamError, EStringListError>);
  // The checks above run at compile time, and this records a run-time success.
  SUCCEED();
}

}  // namespace
}  // namespace dravo
