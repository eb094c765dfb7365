// The print job.
#include "print/print.h"
