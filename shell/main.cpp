#include <cstdio>
#include <cstdlib>

#include "shell/lexito.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display there is nowhere to show the window. We do not serve it
  // on the network ourselves: build.sh's run command gives it a private
  // screen, seen through VNC on this machine only.
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
    std::fputs(
        "Lexitorium findet keinen Bildschirm (weder DISPLAY noch WAYLAND_DISPLAY noch QT_QPA_PLATFORM ist gesetzt).\n"
        "Ohne Bildschirm starten Sie es aus dem Ordner des Quelltexts mit \"bash build.sh run\": das zeigt es "
        "über VNC nur auf diesem Rechner (localhost:5900) und nennt die Adresse.\n",
        stderr);
    return 1;
  }
  if (const int code = Start_Main_Window(argc, argv); code != 0) return code;
  Run_Main_Window();
  End_Main_Window();
  return 0;
}
