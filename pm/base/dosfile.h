// File services of the platform layer: name editing, reading, copying,
// deleting and replacing files. Plain C++, no Qt; store/ and settings/ use them directly.
//
// File names passed to these services are program text (code page 850); they
// are turned into the file system's UTF-8 here, at the boundary.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "pm/base/os2def.h"

// DosCopy option: replace an existing target.
constexpr ULONG DCPY_EXISTING = 0x0001;

// Edits source with the template edit (metalevel 1): the template and the
// source are each split at their last dot into a name and an extension; in
// each part, '?' takes the source character at that place (if any), '*'
// takes the rest of the source part, any other character stands as it is.
// "*.bak" turns "VOK.LXT" into "VOK.bak", "a.b.LXT" into "a.b.bak" and
// "ABC" into "ABC.bak". Literal characters and '?' each stand for one source
// position, so "X?Z" turns "ABC" into "XBZ"; '?' past the end of the source
// part adds nothing. The parts are joined with a dot unless the extension
// comes out empty: "*." turns "VOK.LXT" into "VOK", and so does "*" (its
// extension part is empty). A dot at the start of the source does not start
// an extension: "*.bak" turns ".LXT" into ".LXT.bak" and "abc." into
// "abc.bak". Source and template are single name components.
// ERROR_FILENAME_EXCED_RANGE when the result and its NUL do not fit into
// cbTarget bytes (target is then left alone); ERROR_INVALID_PARAMETER for a
// metalevel other than 1 or a null argument.
APIRET DosEditName(ULONG metalevel, PCSZ source, PCSZ edit, PSZ target, ULONG cbTarget);

// Reads from the open file fd until cb bytes are in buffer or the file
// ends; a read that a signal interrupts is taken up again. *pcbActual gets
// the bytes read, also on failure. NO_ERROR, or ERROR_READ_FAULT (an I/O
// error) and the others of DosErrorFromErrno when a read fails.
APIRET DosRead(int fd, PVOID buffer, ULONG cb, ULONG* pcbActual);

// Reads the whole file name into content when it is a regular file of at
// most maxBytes bytes. It is opened without waiting, so a pipe or a device
// is refused at once rather than waited for. NO_ERROR; ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND; ERROR_ACCESS_DENIED for what is not a regular
// file (a folder, a pipe, a device) and for a file that may not be read;
// ERROR_BUFFER_OVERFLOW when it holds more than maxBytes (also when it grew
// past them while it was read); ERROR_READ_FAULT and the others of DosRead.
// content is empty unless the result is NO_ERROR.
APIRET DosReadWholeFile(PCSZ name, std::size_t maxBytes, std::string& content);

// Copies the file source to target. The copy is written to a temporary file
// beside the target, flushed to disk and renamed into place, and the folder
// is flushed, as DosReplaceFile does; a failed copy leaves an existing target
// whole and no temporary file behind. The target gets the source's
// permission bits. Without DCPY_EXISTING an existing target
// is refused (ERROR_FILE_EXISTS). Errors: ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND (source, or the target's folder, missing),
// ERROR_READ_FAULT, ERROR_DISK_FULL and the others of DosErrorFromErrno;
// ERROR_INVALID_PARAMETER for a null name or an unknown option.
APIRET DosCopy(PCSZ source, PCSZ target, ULONG option);

// Deletes a file. ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when its
// folder is missing too; a folder is refused with ERROR_ACCESS_DENIED.
APIRET DosDelete(PCSZ name);

// Replaces the content of the file name with cb bytes of data, or creates
// it. The data go to a temporary file beside it, which is given the old
// file's permission bits (a new file: 0666 less the umask), flushed and
// renamed over it; then the folder is flushed, so that the new name survives
// a power cut. A link is followed, so that it stays a link. At every moment
// the file holds either its old or its new content, whole.
//
// The temporary file is hidden and named after the target
// (".lexito-NAME.XXXXXX", or ".lexito-#HASH.XXXXXX" for a name too long for
// that) and locked while it is written. A program killed during a
// replacement leaves it behind; the next replacement of the same target
// (here or by DosCopy) removes such leftovers: regular files of that name
// pattern, owned by this user, not locked by a replacement that still runs;
// links are never followed.
//
// On failure before the rename the old file is as it was and no temporary
// file is left. Errors: those of making the temporary file or renaming it
// (ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND, ...), and ERROR_WRITE_FAULT or
// ERROR_DISK_FULL when the data could not be written. When only the flush of
// the folder fails, the new content is in place but its name may not
// survive a power cut: that is reported as ERROR_WRITE_FAULT too, so that the
// user, who keeps the data, saves again. A folder that may not be opened,
// or a file system that cannot flush folders (EINVAL, ENOTSUP), counts as
// flushed.
APIRET DosReplaceFile(PCSZ name, const void* data, ULONG cb);

// ---- Test hook of the writing services ----------------------------------
// Every system call by which DosCopy and DosReplaceFile change the disk
// passes one gate: making the temporary file ("create"), setting its
// permission bits ("chmod"), each write ("write"), flushing it ("fsync"),
// closing it ("close"), renaming it over the target ("rename") and flushing
// the folder ("fsync folder"). The gate counts them. A test can have it
// fail the Nth call with an errno, exactly as the system would fail it, or
// stop the process (SIGSTOP) just before the Nth call, so that a harness can
// kill it at exactly that point; and have writes cut into pieces of at most
// chunk bytes, so that a save makes more calls.
//
// Inert unless set: by DosSetWriteHook in a test, or for the program by the
// environment, read at the first call:
//   LEXITO_WRITE_FAULT=fail:N:ENOSPC | fail:N:EIO | stop:N | trace
//   LEXITO_WRITE_CHUNK=BYTES
// "trace" names every call on standard error: "lexitorium: write call N:
// WHAT FILE". Only the user-interface thread writes files.
struct DosWriteHook {
  ULONG at = 0;     // the call to fail or stop before, counted from 1; 0: none
  int error = 0;    // the errno of the failed call; 0: stop the process instead
  ULONG chunk = 0;  // most bytes one write call takes; 0: all
  // Told of every call before it is made: its number, what it is and the
  // file system's name of the target (not of the temporary file).
  std::function<void(ULONG call, const char* what, const std::string& target)> watch = {};
};

// Sets the hook (a default DosWriteHook takes it off) and counts from 0.
void DosSetWriteHook(DosWriteHook hook);
// The calls through the gate since the hook was last set.
ULONG DosWriteCalls();

// The file system's name for a program text name (code page 850 -> UTF-8).
std::string DosNativeName(PCSZ name);

// Maps an errno value to the nearest Dos* return code. ENOENT gives
// ERROR_FILE_NOT_FOUND (the file services tell a missing folder apart
// themselves), EIO ERROR_WRITE_FAULT (DosCopy reports a failed read as
// ERROR_READ_FAULT), an errno without a closer match ERROR_ACCESS_DENIED.
APIRET DosErrorFromErrno(int err);
