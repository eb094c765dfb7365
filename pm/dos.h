// Dos* base services of the platform layer: memory and sub-allocation, file
// name editing, copying and deleting files. Plain C++, no Qt; store/ and
// settings/ use them directly.
//
// File names passed to these services are program text (code page 850); they
// are turned into the file system's UTF-8 here, at the boundary.
#pragma once

#include <string>

#include "pm/os2def.h"

// ---- Memory --------------------------------------------------------------
// DosAllocMem flags.
constexpr ULONG PAG_READ = 0x0001;
constexpr ULONG PAG_WRITE = 0x0002;
constexpr ULONG PAG_EXECUTE = 0x0004;
constexpr ULONG PAG_COMMIT = 0x0010;
constexpr ULONG fALLOC = PAG_READ | PAG_WRITE | PAG_COMMIT;

// DosSubSetMem flags.
constexpr ULONG DOSSUB_INIT = 0x0001;
constexpr ULONG DOSSUB_GROW = 0x0002;
constexpr ULONG DOSSUB_SPARSE_OBJ = 0x0004;
constexpr ULONG DOSSUB_SERIALIZE = 0x0008;

// Reserves a region of cb bytes. Without PAG_COMMIT the pages are committed
// on first touch. Result NO_ERROR, ERROR_INVALID_PARAMETER (cb 0, no access
// flag) or ERROR_NOT_ENOUGH_MEMORY.
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flags);
// Releases a region reserved by DosAllocMem, whole.
APIRET DosFreeMem(PVOID pb);

// Prepares (DOSSUB_INIT) the first cb bytes of a region for sub-allocation.
// The bookkeeping lives in the region itself and takes SUBALLOC_OVERHEAD bytes.
APIRET DosSubSetMem(PVOID pbBase, ULONG flags, ULONG cb);
// Takes a block of cb bytes (rounded up to 8). ERROR_DOSSUB_NOMEM when no free
// block is large enough; *ppb is then left alone.
APIRET DosSubAllocMem(PVOID pbBase, PVOID* ppb, ULONG cb);
// Gives a block back; cb is the size it was taken with. A block that does not
// lie in the heap or overlaps free space is refused (ERROR_DOSSUB_OVERLAP,
// ERROR_DOSSUB_BADSIZE, ERROR_INVALID_PARAMETER) and nothing changes.
APIRET DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb);
// Ends sub-allocation in the region.
APIRET DosSubUnsetMem(PVOID pbBase);

constexpr ULONG SUBALLOC_OVERHEAD = 64;
constexpr ULONG SUBALLOC_GRANULE = 8;

// ---- Files ---------------------------------------------------------------
// DosCopy option: replace an existing target.
constexpr ULONG DCPY_EXISTING = 0x0001;

// Edits source with the template edit (metalevel 1): the template and the
// source are each split at their last dot into a name and an extension; in
// each part, '?' takes the source character at that place (if any), '*'
// takes the rest of the source part, any other character stands as it is.
// "*.bak" turns "VOK.LXT" into "VOK.bak", "a.b.LXT" into "a.b.bak" and
// "ABC" into "ABC.bak". ERROR_FILENAME_EXCED_RANGE when the result and its
// NUL do not fit into cbTarget bytes; ERROR_INVALID_PARAMETER for a
// metalevel other than 1 or a null argument.
APIRET DosEditName(ULONG metalevel, PCSZ source, PCSZ edit, PSZ target, ULONG cbTarget);

// Copies the file source to target. The copy is written beside the target
// and renamed into place, so a failed copy leaves an existing target whole.
// Without DCPY_EXISTING an existing target is refused (ERROR_FILE_EXISTS).
APIRET DosCopy(PCSZ source, PCSZ target, ULONG option);

// Deletes a file.
APIRET DosDelete(PCSZ name);

// The file system's name for a program text name (code page 850 -> UTF-8).
std::string DosNativeName(PCSZ name);

// Maps an errno value to the nearest Dos* return code.
APIRET DosErrorFromErrno(int err);
