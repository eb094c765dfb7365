// The drill commands and the query selection.
#include "learn/learn.h"
