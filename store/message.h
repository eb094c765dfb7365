// Error messages of the store. The shell installs the handler that shows
// them in the error box; until one is installed they go to standard error.
#pragma once

using MessageHandler = void (*)(const char* text);

// Shows an error text (code page 850).
void DisplayMessage(const char* text);

// Installs a handler and returns the previous one; nullptr restores the
// default.
MessageHandler SetMessageHandler(MessageHandler handler);
