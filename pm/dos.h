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
// flag, an unknown flag) or ERROR_NOT_ENOUGH_MEMORY. Safe on any thread.
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flags);
// Releases a region reserved by DosAllocMem, whole. ERROR_INVALID_PARAMETER
// for an address that is not the start of such a region.
APIRET DosFreeMem(PVOID pb);

// Prepares (DOSSUB_INIT) the first cb bytes (rounded down to 8) of a region
// for sub-allocation; DOSSUB_SPARSE_OBJ and DOSSUB_SERIALIZE may be added
// (every heap is serialised anyway). The bookkeeping lives in the region
// itself and takes its first SUBALLOC_OVERHEAD bytes; taken blocks carry no
// header, so n blocks of b bytes fit exactly into SUBALLOC_OVERHEAD + n * b.
// ERROR_DOSSUB_BADFLAG without DOSSUB_INIT or with DOSSUB_GROW (not
// supported), ERROR_DOSSUB_BADSIZE when cb leaves no room for a block,
// ERROR_INVALID_PARAMETER for a null or misaligned base.
APIRET DosSubSetMem(PVOID pbBase, ULONG flags, ULONG cb);
// Takes a block of cb bytes (rounded up to 8), first fit in address order.
// ERROR_DOSSUB_NOMEM when no free block is large enough; *ppb is then left
// alone. ERROR_DOSSUB_BADSIZE for cb 0, ERROR_DOSSUB_BADSELECTOR for a region
// that DosSubSetMem did not prepare.
APIRET DosSubAllocMem(PVOID pbBase, PVOID* ppb, ULONG cb);
// Gives a block back; cb is the size it was taken with. Free neighbours merge
// with it. A block that does not lie in the heap or overlaps free space is
// refused and nothing changes: ERROR_INVALID_PARAMETER (pb outside the heap
// or not on an 8-byte boundary), ERROR_DOSSUB_BADSIZE (cb 0 or the block runs
// past the heap's end), ERROR_DOSSUB_OVERLAP (already free, in whole or part).
APIRET DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb);
// Ends sub-allocation in the region; later calls on it give
// ERROR_DOSSUB_BADSELECTOR until it is prepared again.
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

// Copies the file source to target. The copy is written to a temporary file
// beside the target, flushed to disk and renamed into place, so a failed copy
// leaves an existing target whole and no temporary file behind. The target
// gets the source's permission bits. Without DCPY_EXISTING an existing target
// is refused (ERROR_FILE_EXISTS). Errors: ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND (source, or the target's folder, missing),
// ERROR_READ_FAULT, ERROR_DISK_FULL and the others of DosErrorFromErrno;
// ERROR_INVALID_PARAMETER for a null name or an unknown option.
APIRET DosCopy(PCSZ source, PCSZ target, ULONG option);

// Deletes a file. ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when its
// folder is missing too; a folder is refused with ERROR_ACCESS_DENIED.
APIRET DosDelete(PCSZ name);

// Replaces the content of the file name with cb bytes of data, or creates
// it. The data go to a temporary file beside it, which is flushed, given the
// old file's permission bits (a new file: 0666 less the umask) and renamed
// over it; a link is followed, so that it stays a link. On failure the old
// file is as it was and no temporary file is left. Errors: those of making
// the temporary file or renaming it (ERROR_ACCESS_DENIED,
// ERROR_PATH_NOT_FOUND, ...), and ERROR_WRITE_FAULT or ERROR_DISK_FULL when
// the data could not be written.
APIRET DosReplaceFile(PCSZ name, const void* data, ULONG cb);

// The file system's name for a program text name (code page 850 -> UTF-8).
std::string DosNativeName(PCSZ name);

// Maps an errno value to the nearest Dos* return code. ENOENT gives
// ERROR_FILE_NOT_FOUND (the file services tell a missing folder apart
// themselves), EIO ERROR_WRITE_FAULT (DosCopy reports a failed read as
// ERROR_READ_FAULT), an errno without a closer match ERROR_ACCESS_DENIED.
APIRET DosErrorFromErrno(int err);
