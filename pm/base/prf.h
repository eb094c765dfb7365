// Profile services of the platform layer: a keyed store of applications and
// keys in a readable text file. Plain C++, no Qt.
//
// The file holds one section per application and one line per key:
//
//   ; Profile: [application], then key = "text" or bytes in hex
//   [PrintOptions]
//   CountCopies = 01 00
//   SortierFolge = "Alphabetisch ↑"
//
// A value written as data is its bytes in hex, two digits each, separated by
// blanks ("Key =" alone is data of no bytes). A value written as a string is
// quoted and stored in UTF-8, converted from code page 850; a backslash and a
// quote are escaped as \\ and \", and every control byte other than the two
// arrows 0x18 and 0x19 (which stand as ↑ and ↓) as \xHH. Lines starting with
// ';' and blank lines are ignored. Applications and keys are kept in the
// order of their names.
//
// A damaged file never fails: a line that is not a section or a key, a key
// before any section or under a damaged section line, bad hex, a text that
// is not closed, escaped or encoded correctly are skipped, so those keys
// read as missing. A file larger than PRF_MAX_FILE bytes is not read at all
// and counts as empty. Of two lines with the same key the later one counts.
//
// Changes are kept in memory and written when the profile is closed: the
// whole file goes to a temporary file in the same folder, is flushed and is
// renamed into place, so the old file stays whole if anything fails. The
// written file keeps the old file's permission bits, and a link is followed
// so that it stays a link.
//
// Application and key names are code page 850 text of at least one byte,
// without control bytes, '=', '[', ']' or ';', and without a blank at either
// end; others are refused. Only the user-interface thread uses profiles.
#pragma once

#include "pm/base/os2def.h"

// A profile opened by PrfOpenProfile; 0 is none.
using HINI = ULONG;

constexpr ULONG PRF_MAX_FILE = 1024 * 1024;

// Opens the profile file name (code page 850; the file system's name comes
// from DosNativeName). A file that does not exist gives an empty profile,
// created by the first PrfCloseProfile after a write. 0 when name is null or
// empty, or the file exists but cannot be read (a folder, no permission, an
// I/O error).
HINI PrfOpenProfile(PCSZ name);

// Writes the profile's file if anything was written or deleted since it was
// opened, then forgets the handle whatever the outcome. FALSE for an unknown
// handle or when the file could not be written (it is then left as it was,
// with no temporary file behind, but for a failed flush of its folder after
// the rename: see DosReplaceFile).
BOOL PrfCloseProfile(HINI hini);

// Copies the value of app/key into buffer. In: *length is the buffer's size;
// out: the number of bytes copied. A string's value includes its NUL. FALSE,
// with buffer untouched and *length 0, when the key is missing or unreadable,
// the value is larger than the buffer, or an argument is null or unknown.
BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buffer, ULONG* length);

// Copies the text of app/key, or def when the key is missing or unreadable,
// into buffer, cut to size - 1 bytes and NUL-terminated. A value written as
// data is taken up to its first NUL byte. Result: the bytes copied including
// the NUL; 0 (buffer untouched) when there is neither a value nor a default,
// buffer is null, size is 0, or hini, app or key is null or unknown.
ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ def, PVOID buffer, ULONG size);

// Sets app/key to the length bytes at data. A null data deletes the key; a
// null key deletes the whole application. FALSE, with the profile
// unchanged, for an unknown handle or a null or refused name.
BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG length);

// Sets app/key to the NUL-terminated text; the value holds the text and its
// NUL. Null text deletes the key, null key the application, as above.
BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ text);
