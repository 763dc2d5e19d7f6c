// Text .x tokens. Numbers are converted where the reader asks for them, straight from
// the bytes, so a large mesh costs no token objects.
#include "platform/d3dx9/xfile/text_tokenizer.h"

#include <charconv>
#include <cstring>

namespace corvane::xfile {
namespace {

// NUL counts as blank, so zero bytes between tokens are passed over like spaces.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0'; }

// Characters that end a name or number and are tokens of their own.
bool IsDelimiter(char c) { return IsSpace(c) || std::strchr("{}(),;[]<>\"", c) != nullptr; }

bool LooksNumeric(const char* begin, const char* end)
{
    if (begin == end) {
        return false;
    }
    double value = 0.0;
    // from_chars does not accept a leading plus sign, so it is stepped over here and in the Read
    // methods.
    if (*begin == '+') {
        ++begin;
    }
    auto result = std::from_chars(begin, end, value);
    // The whole lexeme has to be used up: 1.5e3 is a number, while 12abc is a name.
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

void TextTokenizer::SkipBlank(bool separatorsToo)
{
    while (cursor < limit) {
        char c = *cursor;
        // With separatorsToo set, commas and semicolons are as good as spaces, so 1;2;;3, reads as
        // three values however the writer punctuated them.
        if (IsSpace(c) || (separatorsToo && (c == ',' || c == ';'))) {
            ++cursor;
        } else if (c == '#' || (c == '/' && cursor + 1 < limit && cursor[1] == '/')) {
            const void* newline = std::memchr(cursor, '\n', static_cast<size_t>(limit - cursor));
            // A comment on the last line may lack a newline; the cursor then moves to the end of
            // the input.
            cursor = newline ? static_cast<const char*>(newline) + 1 : limit;
        } else {
            return;
        }
    }
}

const char* TextTokenizer::LexemeEnd() const
{
    const char* end = cursor;
    while (end < limit && !IsDelimiter(*end)) {
        ++end;
    }
    return end;
}

void TextTokenizer::Next(Token& token)
{
    token.text.clear();
    SkipBlank(true);
    if (cursor >= limit) {
        token.kind = TokenKind::End;
        return;
    }
    char c = *cursor;
    switch (c) {
    case '{':
        ++cursor;
        token.kind = TokenKind::OpenBrace;
        return;
    case '}':
        ++cursor;
        token.kind = TokenKind::CloseBrace;
        return;
    case '(':
    case ')':
    case '[':
    case ']':
    case '>':
        ++cursor;
        token.kind = TokenKind::Other;
        return;
    case '"':
        // ReadString finds the cursor still on the quote and moves it behind the closing one.
        token.kind = ReadString(token.text) ? TokenKind::String : TokenKind::Error;
        return;
    case '<': {
        const void* close = std::memchr(cursor, '>', static_cast<size_t>(limit - cursor));
        // A GUID is 36 characters; anything much longer is not one.
        if (close == nullptr || static_cast<const char*>(close) - cursor > 64) {
            token.kind = TokenKind::Error;
            return;
        }
        cursor = static_cast<const char*>(close) + 1;
        token.kind = TokenKind::Guid;
        return;
    }
    default:
        break;
    }
    // Blanks, separators and the other delimiters were dealt with above, so at least one character
    // belongs to the lexeme and the cursor advances.
    const char* end = LexemeEnd();
    if (static_cast<size_t>(end - cursor) > kMaxNameLength) {
        token.kind = TokenKind::Error;
        return;
    }
    token.text.assign(cursor, end);
    bool numeric = LooksNumeric(cursor, end);
    cursor = end;
    if (numeric) {
        token.kind = TokenKind::Number;
    } else if (token.text == "template") {
        token.kind = TokenKind::Template;
    } else {
        token.kind = TokenKind::Name;
    }
}

bool TextTokenizer::ReadInteger(uint32_t& value)
{
    SkipBlank(true);
    const char* begin = cursor;
    if (begin < limit && *begin == '+') {
        ++begin;
    }
    int64_t parsed = 0;
    auto result = std::from_chars(begin, limit, parsed);
    // The range covers signed and unsigned 32-bit values: -1 and 4294967295 both give 0xFFFFFFFF,
    // while 4294967296 fails.
    if (result.ec != std::errc() || parsed < INT32_MIN || parsed > static_cast<int64_t>(UINT32_MAX)) {
        return false;
    }
    // Stops 3.5 from being read as 3: parsing ends at the dot, which is no delimiter. On failure
    // value is untouched and the cursor stays at the start of the number.
    if (result.ptr < limit && !IsDelimiter(*result.ptr)) {
        return false;
    }
    cursor = result.ptr;
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool TextTokenizer::ReadFloat(float& value)
{
    SkipBlank(true);
    const char* begin = cursor;
    if (begin < limit && *begin == '+') {
        ++begin;
    }
    // Parsed wide so that 64-bit files with values beyond float range saturate.
    double wide = 0.0;
    auto result = std::from_chars(begin, limit, wide);
    if (result.ec == std::errc::result_out_of_range) {
        wide = 0.0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = NarrowToFloat(wide);
    // By now value has been written, so after a false return its content must not be used. The
    // cursor has not moved past the number.
    if (result.ptr < limit && !IsDelimiter(*result.ptr)) {
        return false;
    }
    cursor = result.ptr;
    return true;
}

bool TextTokenizer::ReadString(std::string& value)
{
    SkipBlank(true);
    if (cursor >= limit) {
        return false;
    }
    if (*cursor != '"') {
        // Some writers leave file names unquoted.
        const char* end = LexemeEnd();
        if (end == cursor || static_cast<size_t>(end - cursor) > kMaxNameLength) {
            return false;
        }
        value.assign(cursor, end);
        cursor = end;
        return true;
    }
    const char* begin = cursor + 1;
    // There are no escape sequences: a backslash is an ordinary character, which keeps paths
    // intact, and the next quote ends the string, even on a later line.
    const void* close = std::memchr(begin, '"', static_cast<size_t>(limit - begin));
    if (close == nullptr) {
        return false;
    }
    const char* end = static_cast<const char*>(close);
    // The limit applies to the text between the quotes. An empty quoted string is accepted,
    // whereas an unquoted one needs at least one character.
    if (static_cast<size_t>(end - begin) > kMaxNameLength) {
        return false;
    }
    value.assign(begin, end);
    cursor = end + 1;
    return true;
}

} // namespace corvane::xfile
