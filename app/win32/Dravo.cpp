// Start-up and end of the program: the application, its one window, the main loop.
#include <windows.h>

#include "AplicacaoDravo.h"
#include "DisposicaoDoForm1.h"
#include "Texto.h"
#include "UDravo.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int modo) {
  try {
    dravo::AplicacaoDravo Application;
    try {
      dravo::TForm1 Form1(Application);
      Application.Mostrar(modo);
      Application.Run();
      // The main loop ends only through the quit request; the windows go with their objects here.
    } catch (...) {
      Application.MostrarErroAtual();
    }
  } catch (const std::exception& erro) {
    // Not even the application window could be made: the bare box is all there is.
    MessageBoxW(nullptr, dravo::ParaTela(erro.what()).c_str(), dravo::Largo(dravo::kTituloDaAplicacao).c_str(),
                MB_OK | MB_ICONERROR);
  }
  return 0;
}
