// The token stream that the .x data-object reader pulls from. Text and binary bodies
// both present it, so interpretation is written once. Separators (',' and ';') carry
// no meaning for the objects the reader interprets and are skipped by every call.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/token_reader.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane::xfile {

enum class TokenKind : uint8_t {
    End,         // no more input
    Error,       // input that is not a token (bad byte, truncated token)
    Name,        // identifier; text carries it
    String,      // quoted string; text carries it without quotes
    Number,      // one integer or float (text bodies; text carries the lexeme)
    IntegerList, // binary integer or integer list, consumed whole
    FloatList,   // binary float list, consumed whole
    Guid,
    OpenBrace,
    CloseBrace,
    Template, // the keyword "template"
    Other,    // any other punctuation or keyword (template bodies only)
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
};

// Longest name or string accepted; a longer one is a parse error, so a hostile file
// cannot make the loader hold arbitrarily long names.
constexpr size_t kMaxNameLength = 65535;

// A 64-bit value as a float; values beyond float range saturate instead of overflowing.
inline float NarrowToFloat(double value)
{
    constexpr double kLargest = 3.4028234663852886e38;
    if (value > kLargest) {
        return static_cast<float>(kLargest);
    }
    if (value < -kLargest) {
        return static_cast<float>(-kLargest);
    }
    return static_cast<float>(value);
}

class TokenReader {
public:
    virtual ~TokenReader() = default;

    // The next structural token, separators skipped. Values left over from a binary
    // list that was partly read are dropped.
    virtual void Next(Token& token) = 0;

    // Data values, separators skipped. False when the next value is not of the kind asked
    // (an integer where a float is expected is accepted and converted).
    virtual bool ReadInteger(uint32_t& value) = 0;
    virtual bool ReadFloat(float& value) = 0;
    virtual bool ReadString(std::string& value) = 0;
    // count values read as ReadInteger and ReadFloat would read them one by one; false as
    // soon as one of them fails.
    virtual bool ReadIntegers(uint32_t* values, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (!ReadInteger(values[i])) {
                return false;
            }
        }
        return true;
    }
    virtual bool ReadFloats(float* values, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (!ReadFloat(values[i])) {
                return false;
            }
        }
        return true;
    }

    // Bytes not yet consumed: the bound on how many values the rest can still hold.
    virtual size_t RemainingBytes() const = 0;
    // Smallest number of bytes one numeric value takes in this encoding.
    virtual size_t MinimumValueBytes() const = 0;
};

} // namespace corvane::xfile
