// The vocabulary file: a plain sequence of 272-byte records, little-endian,
// no header. Opened, read whole and closed again; written whole.
#pragma once

#include <climits>
#include <cstddef>

#include "pm/base/os2def.h"

// Name of the open file (code page 850), usually a full path, and its name
// part behind the last '/'. The buffers hold any path the file system takes;
// the name part has the same room, so it is never cut.
constexpr std::size_t CURRENT_FILE_SIZE = PATH_MAX;
extern char Current_File[CURRENT_FILE_SIZE];
extern char Current_File_Only[CURRENT_FILE_SIZE];
extern int File_Handle;        // open only during one operation, else -1
extern USHORT is_file_active;  // 1 while a vocabulary file is open

// The check of every command that needs an open file: true while one is
// open; otherwise "Es ist keine Datei aktiv!" in the error box, and false.
bool Check_File_Active();

// Reads the file named in Current_File into a new record list and sets
// is_file_active. What is not a regular file that can be opened for reading
// and writing ("Datei konnte nicht geöffnet werden!") and a file of more than
// VOC_MAX entries ("Die Datei hat mehr als 3000 Vokabeln ...") are refused
// with a box before anything is read.
void Read_Record();
// Writes the list to Current_File: 0 written, 1 failed (the file on disk is
// then as it was before, or already new when only the flush of its folder
// failed; see DosReplaceFile).
LONG Write_File_To_Disk();
// Creates the empty file named str (never replacing one); voc_index becomes
// 0 either way. 0 created, 1 failed.
LONG CreateFile(const char* str);
// Sets Current_File_Only from Current_File.
void Extract_Filename();
// Copies the file on disk to its backup (name part with "bak" after the last
// dot): 0 done, 1 failed.
LONG make_backup();
