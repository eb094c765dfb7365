// Error messages of every part of the program, the store and the settings
// among them. Init_Message_Box (ui/shared.h) installs the handler that shows
// them in the error box titled "Fehler!"; until one is installed they go to
// standard error. Plain C++, no window services.
#pragma once

#include "pm/base/os2def.h"

// owner is the window that owns the box; MESSAGE_OWNER_FRAME stands for the
// main frame.
using MessageHandler = void (*)(ULONG owner, const char* text);
constexpr ULONG MESSAGE_OWNER_FRAME = 0;

// Shows an error text (code page 850) in a box owned by the main frame.
void DisplayMessage(const char* text);
// The same, in a box owned by the window owner.
void DisplayMessageOwned(ULONG owner, const char* text);

// Installs a handler and returns the previous one; nullptr restores the
// default.
MessageHandler SetMessageHandler(MessageHandler handler);
