// The drill.
#include "learn/learn.h"
