// main() of the program's GUI test programs: the program's resources are
// bound, as the program binds them at start.
#include "pm/test/driver.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
  Bind_Resources();
  return pmtest::RunAllTests(argc, argv);
}
