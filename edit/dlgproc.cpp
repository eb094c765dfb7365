// The dialog procedures of the editing dialogs.
#include "edit/edit.h"
