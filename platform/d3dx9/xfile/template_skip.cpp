// Brace counting over the token stream; iterative, so deep nesting costs no stack.
#include "platform/d3dx9/xfile/template_skip.h"

namespace corvane::xfile {

bool SkipObjectBody(TokenReader& in)
{
    // Starts at one for the brace the caller has already consumed. If the rest reads a { b } },
    // depth goes 1, 2, 1, 0 and the loop stops just behind the last brace.
    size_t depth = 1;
    Token token;
    while (depth > 0) {
        in.Next(token);
        switch (token.kind) {
        case TokenKind::OpenBrace:
            ++depth;
            break;
        case TokenKind::CloseBrace:
            --depth;
            break;
        case TokenKind::End:
        case TokenKind::Error:
            return false;
        default:
            break;
        }
    }
    return true;
}

bool SkipTemplate(TokenReader& in)
{
    Token token;
    in.Next(token);
    if (token.kind != TokenKind::Name) {
        return false;
    }
    in.Next(token);
    if (token.kind != TokenKind::OpenBrace) {
        return false;
    }
    // GUID and members stand inside the braces, so counting braces passes over them.
    return SkipObjectBody(in);
}

} // namespace corvane::xfile
