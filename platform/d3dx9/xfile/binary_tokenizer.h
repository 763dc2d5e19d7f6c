// Tokens of a binary .x body ("bin " and, after inflation, "bzip"): 16-bit token codes,
// names and strings with 32-bit lengths, single integers, GUIDs, and integer and float
// lists (floats 32- or 64-bit as the header says).
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/binary_tokenizer.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include "platform/d3dx9/xfile/token_reader.h"

namespace corvane::xfile {

class BinaryTokenizer final : public TokenReader {
public:
    // The bytes must outlive the tokenizer. doubleFloats: float lists hold 64-bit values.
    BinaryTokenizer(const uint8_t* begin, const uint8_t* end, bool doubleFloats)
        : cursor(begin), limit(end), floatBytes(doubleFloats ? 8 : 4)
    {}

    void Next(Token& token) override;
    bool ReadInteger(uint32_t& value) override;
    bool ReadFloat(float& value) override;
    bool ReadString(std::string& value) override;
    // Whole runs of a list are copied at once.
    bool ReadIntegers(uint32_t* values, size_t count) override;
    bool ReadFloats(float* values, size_t count) override;
    size_t RemainingBytes() const override { return static_cast<size_t>(limit - cursor); }
    size_t MinimumValueBytes() const override { return 4; }

private:
    enum class ListKind : uint8_t { None, Integers, Floats };

    // Reads one token code and what follows it. Lists are opened, not consumed.
    void ReadToken(Token& token);
    // Makes sure a list with values left is open, reading past separators. False at a
    // token that is not a list or single integer.
    bool OpenList();
    // Takes the next WORD or DWORD of the file; false when fewer bytes are left.
    template <typename Value>
    bool Take(Value& value);
    // Copies up to count 4-byte values of the open list into values as they are; returns
    // how many it copied.
    size_t CopyRun(void* values, size_t count);

    const uint8_t* cursor;
    const uint8_t* limit;
    size_t floatBytes;
    ListKind listKind = ListKind::None;
    uint32_t listLeft = 0;
};

} // namespace corvane::xfile
