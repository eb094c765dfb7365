#include "shell/lexito.h"

int main(int argc, char** argv) {
  if (const int code = Start_Main_Window(argc, argv); code != 0) return code;
  Run_Main_Window();
  End_Main_Window();
  return 0;
}
