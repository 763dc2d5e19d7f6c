// Tokens of a text .x body ("txt " and, after inflation, "tzip"): names, quoted strings,
// numbers, GUIDs in angle brackets, braces, separators, "//" and "#" comments, LF or CRLF.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/text_tokenizer.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include "platform/d3dx9/xfile/token_reader.h"

namespace corvane::xfile {

class TextTokenizer final : public TokenReader {
public:
    // The bytes must outlive the tokenizer.
    TextTokenizer(const char* begin, const char* end) : cursor(begin), limit(end) {}

    void Next(Token& token) override;
    bool ReadInteger(uint32_t& value) override;
    bool ReadFloat(float& value) override;
    bool ReadString(std::string& value) override;
    size_t RemainingBytes() const override { return static_cast<size_t>(limit - cursor); }
    size_t MinimumValueBytes() const override { return 2; }

private:
    // Moves past white space, comments and, when asked, ',' and ';'.
    void SkipBlank(bool separatorsToo);
    // The run of name characters at the cursor (may be empty).
    const char* LexemeEnd() const;

    const char* cursor;
    const char* limit;
};

} // namespace corvane::xfile
