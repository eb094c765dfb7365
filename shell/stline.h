// The status line: the frame hands the status text message (ui/shared.h)
// to Status_Text, which shows the text with the name of the open file.
#pragma once

// The status line as composed last: the text, "  Aktive Datei: " and the
// name part of the open file or "keine". Cut to 99 characters.
extern char ausgabe[100];

// Shows a status text in the status line (the frame hands message 4098 here).
void Status_Text(const char* text);
