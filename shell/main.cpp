#include <cstdio>
#include <cstdlib>

#include "shell/lexito.h"

int main(int argc, char** argv) {
  // Without a display the window goes to a VNC server of its own.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    setenv("QT_QPA_PLATFORM", "vnc:size=1280x1024:port=5900", 1);
    std::fprintf(stderr, "Kein Bildschirm gefunden: Lexitorium ist mit einem VNC-Betrachter auf localhost:5900 zu sehen.\n");
  }
  if (const int code = Start_Main_Window(argc, argv); code != 0) return code;
  Run_Main_Window();
  End_Main_Window();
  return 0;
}
