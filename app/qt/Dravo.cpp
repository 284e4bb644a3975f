// Start-up and end of the program: the application, its one window, the main loop.
#include "AplicacaoDravo.h"
#include "UDravo.h"

int main(int argc, char** argv) {
  dravo::AplicacaoDravo Application(argc, argv);
  dravo::TForm1 Form1;
  Form1.show();
  Application.exec();
  // The main loop ends only through the quit request; nothing is saved and nothing is asked.
  return 0;
}
