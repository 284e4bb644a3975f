// dravo_segurar_arquivo ACESSO PARTILHA CAMINHO
// Holds a file open as another program would, for the share-mode tests: ACESSO and PARTILHA are
// each "0", "r", "w" or "rw". Writes "1" to its output once the file is open (or "0" when the open
// failed) and keeps it open until its input is closed.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>

namespace {

DWORD Bits(const wchar_t* s, DWORD leitura, DWORD escrita) {
  DWORD b = 0;
  if (std::wcschr(s, L'r') != nullptr) b |= leitura;
  if (std::wcschr(s, L'w') != nullptr) b |= escrita;
  return b;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const HANDLE h = ::CreateFileW(argv[3], Bits(argv[1], GENERIC_READ, GENERIC_WRITE),
                                 Bits(argv[2], FILE_SHARE_READ, FILE_SHARE_WRITE), nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  const char resposta = h != INVALID_HANDLE_VALUE ? '1' : '0';
  DWORD n = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &resposta, 1, &n, nullptr);
  char c;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n != 0) {
  }
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  return 0;
}
