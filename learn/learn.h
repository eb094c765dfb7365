// Learning: the drill commands, the query selection (dialog 1800) that
// chooses the entries to be asked, and the drill (dialog 1300) with the
// right answer after a wrong one (dialog 1900).
#pragma once

#include "pm/win/pmwin.h"
