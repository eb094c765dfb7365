// Memory services of the platform layer: regions and their sub-allocation,
// which the record pool is built on. Plain C++, no Qt.
#pragma once

#include "pm/base/os2def.h"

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
