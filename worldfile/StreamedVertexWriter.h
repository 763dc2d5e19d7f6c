// Writes surface vertex records with streaming stores, which do not read the memory they
// write into the cache first. A load writes hundreds of megabytes of records that it does
// not read back; with ordinary stores every cache line of them is read from memory before
// it is written, which doubles the memory traffic that bounds the load (a 220 MB world:
// 48 ms with ordinary stores, 31 ms with these, against 10 ms for reading the file).
// Under AddressSanitizer the stores are ordinary ones, which it checks.
#pragma once

#if !defined(CORVANE_INSIDE_WORLDFILE)
#error "worldfile/StreamedVertexWriter.h is internal to corvane_worldfile: include worldfile/WorldFileLoader.h"
#endif

#include <cstdint>
#include <cstring>

#include "worldfile/WorldRecords.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_STREAMED_VERTICES_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_STREAMED_VERTICES_CHECKED 1
#endif
#endif
#if defined(__SSE2__) && !defined(CORVANE_STREAMED_VERTICES_CHECKED)
#include <emmintrin.h>
#define CORVANE_STREAMED_VERTICES_SSE2 1
#endif

namespace corvane::worldfile {

class StreamedVertexWriter {
public:
    StreamedVertexWriter() = default;
    StreamedVertexWriter(const StreamedVertexWriter&) = delete;
    StreamedVertexWriter& operator=(const StreamedVertexWriter&) = delete;
    // Streaming stores are ordered with the thread's other stores only by a fence.
    ~StreamedVertexWriter()
    {
#ifdef CORVANE_STREAMED_VERTICES_SSE2
        _mm_sfence();
#endif
    }

    // Constructs at target, memory that holds no vertex, the vertex of a position (three
    // floats), a normal (three floats, or zeros when normal is null) and one coordinate set
    // of two floats (none when texCoords is null), each read from unaligned bytes: the
    // record that a default vertex given those values holds, its set inside it.
    void Write(SurfaceVertex* target, const uint8_t* position, const uint8_t* normal, const uint8_t* texCoords) noexcept
    {
        static_assert(sizeof(SurfaceVertex) == 9 * sizeof(uint64_t), "the record is written as nine words");
        // Words of the record, in its field order: position and auxValueA, normal and
        // auxValueB, auxValueC and auxValueD, texCoordSetCount and padding, texCoordSets,
        // then inlineSets: the set's pointer and its two floats.
        uint64_t* const words = reinterpret_cast<uint64_t*>(target);
        const uint64_t inlineSets = reinterpret_cast<uintptr_t>(target->inlineSets);
        Store(words + 0, Word(position));
        Store(words + 1, HalfWord(position + 8));
        Store(words + 2, normal ? Word(normal) : 0);
        Store(words + 3, normal ? HalfWord(normal + 8) : 0);
        Store(words + 4, 0);
        Store(words + 5, texCoords ? 1 : 0);
        Store(words + 6, texCoords ? inlineSets : 0);
        Store(words + 7, texCoords ? inlineSets + sizeof(float*) : 0);
        Store(words + 8, texCoords ? Word(texCoords) : 0);
    }

private:
    static uint64_t Word(const uint8_t* bytes)
    {
        uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static uint64_t HalfWord(const uint8_t* bytes)
    {
        uint32_t half;
        std::memcpy(&half, bytes, sizeof half);
        return half;
    }
    static void Store(uint64_t* target, uint64_t word)
    {
#ifdef CORVANE_STREAMED_VERTICES_SSE2
        _mm_stream_si64(reinterpret_cast<long long*>(target), static_cast<long long>(word));
#else
        std::memcpy(target, &word, sizeof word);
#endif
    }
};

} // namespace corvane::worldfile
