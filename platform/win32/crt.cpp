// The Microsoft C runtime helpers over the standard C library.
#include "platform/win32/crt.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Folds only ASCII letters; bytes above 0x7F compare as they are.
int FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

} // namespace

// The copy comes from malloc, so the caller releases it with free.
char* _strdup(const char* text) { return text ? strdup(text) : nullptr; }

int _mbsicmp(const unsigned char* a, const unsigned char* b)
{
    for (;; ++a, ++b) {
        const int difference = FoldCase(*a) - FoldCase(*b);
        // Equal bytes with *a zero mean both strings ended together. A shorter string differs at
        // its terminator, so neither is read past its end: "a" against "ab" gives 0 - 98 = -98.
        if (difference != 0 || *a == 0) {
            return difference;
        }
    }
}

unsigned char* _mbsrchr(const unsigned char* text, unsigned int c)
{
    return reinterpret_cast<unsigned char*>(
        const_cast<char*>(std::strrchr(reinterpret_cast<const char*>(text), static_cast<int>(c))));
}

char* _itoa(int value, char* buffer, int radix)
{
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Non-decimal radixes print the two's-complement bits, as the Windows runtime does.
    const bool negative = radix == 10 && value < 0;
    // Negating as unsigned keeps the lowest int defined: -2147483648 becomes 2147483648, which no
    // int can hold.
    unsigned int magnitude = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char reversed[33];
    int length = 0;
    // The body runs at least once, so 0 prints as "0". Digits come out lowest first and are copied
    // back in reverse.
    do {
        reversed[length++] = digits[magnitude % static_cast<unsigned int>(radix)];
        magnitude /= static_cast<unsigned int>(radix);
    } while (magnitude != 0);
    char* out = buffer;
    if (negative) {
        *out++ = '-';
    }
    while (length > 0) {
        *out++ = reversed[--length];
    }
    *out = 0;
    return buffer;
}

int _snprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // The measuring pass uses up its argument list, so the formatting pass needs its own.
    va_copy(measure, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        va_end(arguments);
        return -1;
    }
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);

    const size_t length = static_cast<size_t>(needed);
    // The terminator is written only when it fits. With count 4, "abc" is terminated and returns
    // 3, "abcd" fills the buffer without a terminator and returns 4, and "abcde" leaves "abcd"
    // unterminated and returns -1.
    if (length < count) {
        std::memcpy(buffer, text.data(), length + 1);
        return needed;
    }
    std::memcpy(buffer, text.data(), length == count ? length : count);
    return length == count ? needed : -1;
}

// Null compares as an empty string, so two nulls are equal.
int lstrcmpA(LPCSTR a, LPCSTR b) { return std::strcmp(a ? a : "", b ? b : ""); }
