// The print settings dialog and its command.
#include "print/print.h"
