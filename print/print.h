// Printing: the print settings dialog (dialog 2100) with its command, and
// the print job on a thread of its own.
#pragma once

#include "pm/win/pmwin.h"
