// Memory regions and the sub-allocator that manages the record pool.

#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "pm/base/dosmem.h"

namespace {

// ---- Regions -------------------------------------------------------------

// Sizes of the regions handed out by DosAllocMem, for DosFreeMem.
struct Regions {
  std::mutex lock;
  std::unordered_map<void*, std::size_t> size;
};

Regions& regions() {
  static Regions r;
  return r;
}

// ---- Sub-allocation ------------------------------------------------------
//
// The heap is the first `size` bytes of the region. Its header sits at offset
// 0 and owns the first SUBALLOC_OVERHEAD bytes. Free blocks form a list in
// address order; each free block starts with a FreeBlock (its size and the
// offset of the next free block, 0 at the end). Taken blocks carry nothing:
// the caller gives their size back on release.

constexpr std::uint32_t kMagic = 0x4C585342;  // "LXSB"

struct Header {
  std::uint32_t magic;
  std::uint32_t size;  // heap bytes, header included, a multiple of the granule
  std::uint32_t first_free;  // offset of the lowest free block, 0 for none
};

struct FreeBlock {
  std::uint32_t size;
  std::uint32_t next;
};

static_assert(sizeof(Header) <= SUBALLOC_OVERHEAD);
static_assert(sizeof(FreeBlock) <= SUBALLOC_GRANULE);
static_assert(SUBALLOC_OVERHEAD % SUBALLOC_GRANULE == 0);

// One lock for every heap: the operations are short, and callers on more than
// one thread then need no DOSSUB_SERIALIZE of their own.
std::mutex& sub_lock() {
  static std::mutex m;
  return m;
}

std::uint64_t round_up(ULONG cb) {
  return (std::uint64_t{cb} + SUBALLOC_GRANULE - 1) / SUBALLOC_GRANULE * SUBALLOC_GRANULE;
}

bool aligned(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % SUBALLOC_GRANULE == 0;
}

// The header of a prepared heap, or null.
Header* heap_of(PVOID base) {
  if (base == nullptr || !aligned(base)) return nullptr;
  auto* h = static_cast<Header*>(base);
  return h->magic == kMagic ? h : nullptr;
}

FreeBlock* block_at(Header* h, std::uint32_t off) {
  return reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(h) + off);
}

}  // namespace

APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flags) {
  constexpr ULONG kAccess = PAG_READ | PAG_WRITE | PAG_EXECUTE;
  if (ppb == nullptr || cb == 0 || (flags & kAccess) == 0 || (flags & ~(kAccess | PAG_COMMIT)) != 0)
    return ERROR_INVALID_PARAMETER;
  int prot = 0;
  if (flags & PAG_READ) prot |= PROT_READ;
  if (flags & PAG_WRITE) prot |= PROT_WRITE;
  if (flags & PAG_EXECUTE) prot |= PROT_EXEC;
  // Anonymous pages are backed on first touch; PAG_COMMIT backs them now.
  const int map = MAP_PRIVATE | MAP_ANONYMOUS | ((flags & PAG_COMMIT) ? MAP_POPULATE : 0);
  void* p = mmap(nullptr, cb, prot, map, -1, 0);
  if (p == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
  {
    Regions& r = regions();
    std::lock_guard<std::mutex> guard(r.lock);
    r.size[p] = cb;
  }
  *ppb = p;
  return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
  Regions& r = regions();
  std::size_t cb = 0;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.size.find(pb);
    if (it == r.size.end()) return ERROR_INVALID_PARAMETER;
    cb = it->second;
    r.size.erase(it);
  }
  munmap(pb, cb);
  return NO_ERROR;
}

APIRET DosSubSetMem(PVOID pbBase, ULONG flags, ULONG cb) {
  if (pbBase == nullptr || !aligned(pbBase)) return ERROR_INVALID_PARAMETER;
  constexpr ULONG kKnown = DOSSUB_INIT | DOSSUB_SPARSE_OBJ | DOSSUB_SERIALIZE;
  if ((flags & DOSSUB_INIT) == 0 || (flags & ~kKnown) != 0) return ERROR_DOSSUB_BADFLAG;
  const ULONG size = cb / SUBALLOC_GRANULE * SUBALLOC_GRANULE;
  if (size <= SUBALLOC_OVERHEAD) return ERROR_DOSSUB_BADSIZE;

  std::lock_guard<std::mutex> guard(sub_lock());
  auto* h = static_cast<Header*>(pbBase);
  h->magic = kMagic;
  h->size = size;
  h->first_free = SUBALLOC_OVERHEAD;
  *block_at(h, SUBALLOC_OVERHEAD) = FreeBlock{size - SUBALLOC_OVERHEAD, 0};
  return NO_ERROR;
}

APIRET DosSubAllocMem(PVOID pbBase, PVOID* ppb, ULONG cb) {
  if (pbBase == nullptr || ppb == nullptr) return ERROR_INVALID_PARAMETER;
  if (cb == 0) return ERROR_DOSSUB_BADSIZE;
  const std::uint64_t need = round_up(cb);

  std::lock_guard<std::mutex> guard(sub_lock());
  Header* h = heap_of(pbBase);
  if (h == nullptr) return ERROR_DOSSUB_BADSELECTOR;

  // First fit; the block is taken from the front of the free block it fits.
  std::uint32_t* link = &h->first_free;
  while (*link != 0) {
    const std::uint32_t off = *link;
    FreeBlock* b = block_at(h, off);
    if (b->size >= need) {
      const auto taken = static_cast<std::uint32_t>(need);
      if (b->size == taken) {
        *link = b->next;
      } else {
        const std::uint32_t rest = off + taken;
        *block_at(h, rest) = FreeBlock{b->size - taken, b->next};
        *link = rest;
      }
      *ppb = reinterpret_cast<char*>(h) + off;
      return NO_ERROR;
    }
    link = &b->next;
  }
  return ERROR_DOSSUB_NOMEM;
}

APIRET DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb) {
  if (pbBase == nullptr || pb == nullptr) return ERROR_INVALID_PARAMETER;
  if (cb == 0) return ERROR_DOSSUB_BADSIZE;
  const std::uint64_t len = round_up(cb);

  std::lock_guard<std::mutex> guard(sub_lock());
  Header* h = heap_of(pbBase);
  if (h == nullptr) return ERROR_DOSSUB_BADSELECTOR;

  // Compare addresses as numbers: pb may point anywhere.
  const auto base = reinterpret_cast<std::uintptr_t>(h);
  const auto at = reinterpret_cast<std::uintptr_t>(pb);
  if (at < base + SUBALLOC_OVERHEAD || at >= base + h->size || (at - base) % SUBALLOC_GRANULE != 0)
    return ERROR_INVALID_PARAMETER;
  const auto off = static_cast<std::uint32_t>(at - base);
  if (off + len > h->size) return ERROR_DOSSUB_BADSIZE;
  const auto end = static_cast<std::uint32_t>(off + len);

  // Find the free neighbours: prev ends at or before the block, next starts
  // at or after its end. Anything else means the block is (partly) free.
  std::uint32_t prev = 0;
  std::uint32_t next = h->first_free;
  while (next != 0 && next < off) {
    prev = next;
    next = block_at(h, next)->next;
  }
  if (prev != 0 && prev + block_at(h, prev)->size > off) return ERROR_DOSSUB_OVERLAP;
  if (next != 0 && next < end) return ERROR_DOSSUB_OVERLAP;

  // Link the block in, then merge it with the neighbours it touches.
  FreeBlock* b = block_at(h, off);
  *b = FreeBlock{static_cast<std::uint32_t>(len), next};
  if (next != 0 && next == end) {
    b->size += block_at(h, next)->size;
    b->next = block_at(h, next)->next;
  }
  if (prev == 0) {
    h->first_free = off;
  } else {
    FreeBlock* p = block_at(h, prev);
    if (prev + p->size == off) {
      p->size += b->size;
      p->next = b->next;
    } else {
      p->next = off;
    }
  }
  return NO_ERROR;
}

APIRET DosSubUnsetMem(PVOID pbBase) {
  if (pbBase == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(sub_lock());
  Header* h = heap_of(pbBase);
  if (h == nullptr) return ERROR_DOSSUB_BADSELECTOR;
  h->magic = 0;
  return NO_ERROR;
}
