// The initialisers of the editing dialogs.
#include "edit/edit.h"
