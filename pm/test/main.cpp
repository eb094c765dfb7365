// main() of the layer's GUI test programs.
#include "pm/test/driver.h"

int main(int argc, char** argv) { return pmtest::RunAllTests(argc, argv); }
