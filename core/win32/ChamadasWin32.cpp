/*
 * Forwards each call of the Win32 seam straight to the system function of the same name. Arguments
 * pass through unchanged, the result comes back as Win32 gives it, and the cause of a failure
 * stays in GetLastError for the caller. SistemaWin32 makes its file calls through an instance of
 * this class, so a test that overrides one virtual function changes only that call.
 */
#include "win32/ChamadasWin32.h"

namespace dravo {

HANDLE ChamadasWin32::CreateFileW(LPCWSTR caminho, DWORD acesso, DWORD partilha, LPSECURITY_ATTRIBUTES seguranca,
                                  DWORD disposicao, DWORD atributos, HANDLE modelo) {
  // The :: qualifier is what reaches the system function; without it the name resolves to this
  // member and the call recurses into itself.
  return ::CreateFileW(caminho, acesso, partilha, seguranca, disposicao, atributos, modelo);
}
DWORD ChamadasWin32::GetFileType(HANDLE arquivo) { return ::GetFileType(arquivo); }
BOOL ChamadasWin32::GetFileSizeEx(HANDLE arquivo, PLARGE_INTEGER tamanho) { return ::GetFileSizeEx(arquivo, tamanho); }
BOOL ChamadasWin32::GetFileInformationByHandle(HANDLE arquivo, LPBY_HANDLE_FILE_INFORMATION informacao) {
  return ::GetFileInformationByHandle(arquivo, informacao);
}
DWORD ChamadasWin32::GetFinalPathNameByHandleW(HANDLE arquivo, LPWSTR caminho, DWORD tamanho, DWORD flags) {
  return ::GetFinalPathNameByHandleW(arquivo, caminho, tamanho, flags);
}
DWORD ChamadasWin32::GetFileAttributesW(LPCWSTR caminho) { return ::GetFileAttributesW(caminho); }
BOOL ChamadasWin32::SetFileAttributesW(LPCWSTR caminho, DWORD atributos) {
  return ::SetFileAttributesW(caminho, atributos);
}
// The count is a DWORD; SistemaWin32 keeps each request at or below 1 GiB, so a large file is read
// through several calls here.
BOOL ChamadasWin32::ReadFile(HANDLE arquivo, LPVOID buffer, DWORD pedido, LPDWORD lidos, LPOVERLAPPED sobreposto) {
  return ::ReadFile(arquivo, buffer, pedido, lidos, sobreposto);
}
BOOL ChamadasWin32::WriteFile(HANDLE arquivo, LPCVOID buffer, DWORD pedido, LPDWORD escritos,
                              LPOVERLAPPED sobreposto) {
  return ::WriteFile(arquivo, buffer, pedido, escritos, sobreposto);
}
BOOL ChamadasWin32::FlushFileBuffers(HANDLE arquivo) { return ::FlushFileBuffers(arquivo); }
BOOL ChamadasWin32::CloseHandle(HANDLE arquivo) { return ::CloseHandle(arquivo); }
BOOL ChamadasWin32::ReplaceFileW(LPCWSTR substituido, LPCWSTR substituto, LPCWSTR copia, DWORD flags, LPVOID excluir,
                                 LPVOID reservado) {
  // SistemaWin32 reads GetLastError right after this returns, so no other system call may come
  // between the failure and the return.
  return ::ReplaceFileW(substituido, substituto, copia, flags, excluir, reservado);
}
BOOL ChamadasWin32::MoveFileExW(LPCWSTR de, LPCWSTR para, DWORD flags) { return ::MoveFileExW(de, para, flags); }
BOOL ChamadasWin32::DeleteFileW(LPCWSTR caminho) { return ::DeleteFileW(caminho); }
DWORD ChamadasWin32::GetFullPathNameW(LPCWSTR caminho, DWORD tamanho, LPWSTR buffer, LPWSTR* parteDoNome) {
  // When the buffer is too small, the returned count includes the terminating NUL, and Completo
  // sizes its retry with it; zero means failure.
  return ::GetFullPathNameW(caminho, tamanho, buffer, parteDoNome);
}
DWORD ChamadasWin32::FormatMessageW(DWORD flags, LPCVOID origem, DWORD codigo, DWORD idioma, LPWSTR buffer,
                                    DWORD tamanho, va_list* argumentos) {
  return ::FormatMessageW(flags, origem, codigo, idioma, buffer, tamanho, argumentos);
}

}  // namespace dravo
