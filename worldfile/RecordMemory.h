// Storage for the large arrays of the world-file records: the vertices and indices of the
// surfaces, which make up nearly all of a load's memory (a 220 MB world holds some 430 MB
// of vertex records).
//
// Allocations are carved in order out of 32 MiB blocks of address space that ask the
// kernel for huge pages, so that filling them costs a few hundred page faults instead of
// a hundred thousand, and the last allocation of a block can grow in place. A block is
// reused once everything carved from it is freed, as happens when a loader clears its
// records. Empty blocks stay mapped, up to KEPT_RECORD_BYTES in all, with their pages lent back
// to the kernel (MADV_FREE: it takes them when it runs short of memory, and otherwise
// they are still there), so that the next load finds most of its memory already mapped.
// Thread-safe.
#pragma once

#if !defined(CORVANE_INSIDE_WORLDFILE)
#error "worldfile/RecordMemory.h is internal to corvane_worldfile: include worldfile/WorldFileLoader.h"
#endif

#include <cstddef>

namespace corvane::worldfile {

constexpr size_t RECORD_BLOCK_BYTES = size_t(32) << 20;
// Every array of the records is smaller (65535 vertices of 72 bytes take 4.5 MiB).
constexpr size_t LARGEST_RECORD_ALLOCATION = RECORD_BLOCK_BYTES / 2;
// Empty blocks kept mapped for the next load.
constexpr size_t KEPT_RECORD_BYTES = size_t(1) << 30;

// bytes of uninitialised storage, aligned to 64 bytes, or null when bytes exceeds
// LARGEST_RECORD_ALLOCATION or no block can be mapped.
void* AllocateRecordMemory(size_t bytes);
// Grows the allocation at storage to bytes (at most LARGEST_RECORD_ALLOCATION) without moving
// it, which works when it is the last one carved from its block and the block has room;
// false and nothing changed otherwise. Its old contents stay.
bool GrowRecordMemoryInPlace(void* storage, size_t bytes);
// Gives back an allocation of bytes (its size when allocated or last grown); null is
// ignored.
void FreeRecordMemory(void* storage, size_t bytes);

} // namespace corvane::worldfile
