/*
 * Sends error texts through one replaceable function pointer, which is never null because
 * SetMessageHandler swaps null for the stderr writer, the one that converts code page 850 to
 * UTF-8.
 */
#include "ui/message.h"

#include <cstdio>

#include "pm/base/cp850.h"

namespace {
void to_stderr(ULONG, const char* text) {
  std::fprintf(stderr, "Fehler! %s\n", cp850::to_utf8(text).c_str());
}
MessageHandler g_handler = to_stderr;
}  // namespace

void DisplayMessage(const char* text) { g_handler(MESSAGE_OWNER_FRAME, text); }

void DisplayMessageOwned(ULONG owner, const char* text) { g_handler(owner, text); }

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler old = g_handler;
  g_handler = handler ? handler : to_stderr;
  return old;
}
