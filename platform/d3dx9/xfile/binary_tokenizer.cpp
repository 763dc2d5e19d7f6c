// Binary .x tokens. Every length is checked against the bytes that remain before
// anything is read or allocated.
#include "platform/d3dx9/xfile/binary_tokenizer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace corvane::xfile {
namespace {

// Token codes of the binary encoding.
enum : uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
};

// Codes that carry no data of their own. ReadToken gives them as Other with empty text, which
// tells them from separators, whose text is ";".
bool IsKeywordOrPunctuation(uint16_t code) { return (code >= 12 && code <= 18) || (code >= 40 && code <= 52); }

} // namespace

template <typename Value>
bool BinaryTokenizer::Take(Value& value)
{
    // Compares with the bytes left rather than moving the cursor first, so a failed read leaves it
    // in place.
    if (limit - cursor < static_cast<ptrdiff_t>(sizeof value)) {
        return false;
    }
    // Copied rather than read through a cast pointer, since values in the stream need not be
    // aligned.
    std::memcpy(&value, cursor, sizeof value);
    cursor += sizeof value;
    return true;
}

// Reads one token at the cursor. For a number list it stops at the first value and records kind
// and count in listKind and listLeft; the caller must then read or skip those values before the
// next token.
void BinaryTokenizer::ReadToken(Token& token)
{
    token.text.clear();
    // Error is the starting answer, so each early return below reports a failure without setting
    // it again.
    token.kind = TokenKind::Error;
    uint16_t code = 0;
    // Only a cursor exactly at the limit is the end; a single leftover byte fails Take and stays
    // an Error.
    if (cursor == limit) {
        token.kind = TokenKind::End;
        return;
    }
    if (!Take(code)) {
        return;
    }
    switch (code) {
    case kName:
    case kString: {
        uint32_t length = 0;
        if (!Take(length) || length > kMaxNameLength || length > RemainingBytes()) {
            return;
        }
        token.text.assign(reinterpret_cast<const char*>(cursor), length);
        cursor += length;
        // Writers pad some names with a terminating NUL; it is not part of the name.
        while (!token.text.empty() && token.text.back() == '\0') {
            token.text.pop_back();
        }
        token.kind = code == kName ? TokenKind::Name : TokenKind::String;
        return;
    }
    case kInteger:
        if (RemainingBytes() < 4) {
            return;
        }
        // A lone integer is opened as a list of one, so the readers need no separate case for it.
        listKind = ListKind::Integers;
        listLeft = 1;
        token.kind = TokenKind::IntegerList;
        return;
    case kGuid:
        if (RemainingBytes() < 16) {
            return;
        }
        cursor += 16;
        token.kind = TokenKind::Guid;
        return;
    case kIntegerList:
    case kFloatList: {
        uint32_t count = 0;
        size_t elementBytes = code == kIntegerList ? 4 : floatBytes;
        // Dividing avoids overflow in count * elementBytes: 40 bytes left hold at most 5 floats of
        // 8 bytes. The readers copy values without further checks because of this test. A count of
        // 0 passes.
        if (!Take(count) || count > RemainingBytes() / elementBytes) {
            return;
        }
        listKind = code == kIntegerList ? ListKind::Integers : ListKind::Floats;
        listLeft = count;
        token.kind = code == kIntegerList ? TokenKind::IntegerList : TokenKind::FloatList;
        return;
    }
    case kOpenBrace:
        token.kind = TokenKind::OpenBrace;
        return;
    case kCloseBrace:
        token.kind = TokenKind::CloseBrace;
        return;
    case kComma:
    case kSemicolon:
        token.kind = TokenKind::Other;
        // Commas and semicolons get the same text, so callers test for one separator only.
        token.text = ";";
        return;
    case kTemplate:
        token.kind = TokenKind::Template;
        return;
    default:
        if (IsKeywordOrPunctuation(code)) {
            token.kind = TokenKind::Other;
        }
        return;
    }
}

void BinaryTokenizer::Next(Token& token)
{
    // Drops what is left of a partly read list, so its values are not taken for token codes. Ten
    // integers with three read leave 7 * 4 = 28 bytes to skip.
    if (listKind != ListKind::None) {
        size_t elementBytes = listKind == ListKind::Integers ? 4 : floatBytes;
        cursor += static_cast<size_t>(listLeft) * elementBytes;
        listKind = ListKind::None;
        listLeft = 0;
    }
    for (;;) {
        ReadToken(token);
        if (token.kind == TokenKind::Other && token.text == ";") {
            continue;
        }
        if (token.kind == TokenKind::IntegerList || token.kind == TokenKind::FloatList) {
            // A list is one token to a caller walking the structure.
            size_t elementBytes = listKind == ListKind::Integers ? 4 : floatBytes;
            // The values are passed over here, so they cannot be read after Next has returned the
            // list; call the Read methods in its place to get them.
            cursor += static_cast<size_t>(listLeft) * elementBytes;
            listKind = ListKind::None;
            listLeft = 0;
        }
        return;
    }
}

// On true, listLeft is above 0 and the cursor is at the next unread value, in the current list or
// a newly opened one.
bool BinaryTokenizer::OpenList()
{
    // Looping passes over separators and empty lists, so a sequence of values may be spread over
    // several lists.
    while (listLeft == 0) {
        listKind = ListKind::None;
        const uint8_t* before = cursor;
        Token token;
        ReadToken(token);
        if (token.kind == TokenKind::Other && token.text == ";") {
            continue;
        }
        if (token.kind != TokenKind::IntegerList && token.kind != TokenKind::FloatList) {
            // Leave a structural token for Next.
            cursor = before;
            listKind = ListKind::None;
            listLeft = 0;
            return false;
        }
    }
    return true;
}

bool BinaryTokenizer::ReadInteger(uint32_t& value)
{
    // If the open list holds floats, this fails without consuming anything, and ReadFloat can
    // still read it.
    if (!OpenList() || listKind != ListKind::Integers) {
        return false;
    }
    std::memcpy(&value, cursor, 4);
    cursor += 4;
    --listLeft;
    return true;
}

bool BinaryTokenizer::ReadFloat(float& value)
{
    if (!OpenList()) {
        return false;
    }
    if (listKind == ListKind::Integers) {
        uint32_t integer = 0;
        std::memcpy(&integer, cursor, 4);
        cursor += 4;
        // Integers are taken as signed, so 0xFFFFFFFF reads as -1.0.
        value = static_cast<float>(static_cast<int32_t>(integer));
    } else if (floatBytes == 8) {
        double wide = 0.0;
        std::memcpy(&wide, cursor, 8);
        cursor += 8;
        value = NarrowToFloat(wide);
    } else {
        std::memcpy(&value, cursor, 4);
        cursor += 4;
    }
    --listLeft;
    return true;
}

// Copies up to count values from the open list and returns how many. It moves 4 bytes a value, so
// callers must rule out 64-bit floats first. Asked for 10 with 6 left, it copies 6, and the
// caller's loop opens the next list for the other 4.
size_t BinaryTokenizer::CopyRun(void* values, size_t count)
{
    // An open list's values lie within the bytes (checked when it was opened).
    const size_t run = std::min<size_t>(count, listLeft);
    std::memcpy(values, cursor, run * 4);
    cursor += run * 4;
    listLeft -= static_cast<uint32_t>(run);
    return run;
}

bool BinaryTokenizer::ReadIntegers(uint32_t* values, size_t count)
{
    // A count of 0 succeeds without touching the cursor. On failure, values copied from earlier
    // lists stay in the array and stay consumed.
    while (count > 0) {
        if (!OpenList() || listKind != ListKind::Integers) {
            return false;
        }
        const size_t run = CopyRun(values, count);
        values += run;
        count -= run;
    }
    return true;
}

bool BinaryTokenizer::ReadFloats(float* values, size_t count)
{
    while (count > 0) {
        if (!OpenList()) {
            return false;
        }
        // Tested again on each pass, since the next list may be of the other kind.
        if (listKind != ListKind::Floats || floatBytes != 4) {
            // Integers and 64-bit floats are converted one by one.
            if (!ReadFloat(*values)) {
                return false;
            }
            ++values;
            --count;
            continue;
        }
        const size_t run = CopyRun(values, count);
        values += run;
        count -= run;
    }
    return true;
}

bool BinaryTokenizer::ReadString(std::string& value)
{
    // Inside a list the cursor points at numbers, which must not be read as a token.
    if (listLeft != 0) {
        return false;
    }
    const uint8_t* before = cursor;
    Token token;
    do {
        ReadToken(token);
    } while (token.kind == TokenKind::Other && token.text == ";");
    // A name is accepted as well as a string. For anything else the cursor goes back to before the
    // separators, and the list state is cleared because ReadToken may have just opened a list;
    // value is left unchanged.
    if (token.kind != TokenKind::String && token.kind != TokenKind::Name) {
        cursor = before;
        listKind = ListKind::None;
        listLeft = 0;
        return false;
    }
    value = std::move(token.text);
    return true;
}

} // namespace corvane::xfile
