/*
 * Checks the C runtime and Win32 helpers that platform/win32.h supplies: string copying,
 * comparing, searching and formatting, then the HRESULT macros and the widths of the basic integer
 * types. The tests share no state and open no window, so they can run in any order. Where several
 * inputs go to one function they sit in a table that a loop walks.
 */
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

TEST(Crt, StrdupCopiesAndKeepsNull)
{
    char* copy = _strdup("Data\\car.x");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Data\\car.x");
    // The caller owns the copy and returns it through std::free, so _strdup has to allocate with
    // malloc.
    std::free(copy);
    EXPECT_EQ(_strdup(nullptr), nullptr);
}

TEST(Crt, MbsicmpIgnoresAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"MODELS\\TREE.X", "models\\tree.x", 0}, {"abc", "ABD", -1}, {"abd", "ABC", 1}, {"ab", "abc", -1}, {"", "", 0},
    };
    for (const Case& c : cases) {
        const int result =
            _mbsicmp(reinterpret_cast<const unsigned char*>(c.a), reinterpret_cast<const unsigned char*>(c.b));
        // Just the sign counts: (r > 0) - (r < 0) folds a result of -32 to -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Crt, MbsrchrFindsLastSeparator)
{
    const unsigned char path[] = "Data\\models\\car.x";
    EXPECT_EQ(_mbsrchr(path, '\\'), path + 11);
    EXPECT_EQ(_mbsrchr(path, '/'), nullptr);
    // Searching for 0 finds the terminator, which sizeof counts: 18 bytes, so index 17.
    EXPECT_EQ(_mbsrchr(path, 0), path + sizeof(path) - 1);
}

TEST(Crt, ItoaWritesDigitsInRadix)
{
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    const Case cases[] = {
        {60, 10, "60"},  {0, 10, "0"},         {-1234, 10, "-1234"}, {INT_MIN, 10, "-2147483648"},
        {255, 16, "ff"}, {-1, 16, "ffffffff"}, {5, 2, "101"},
    };
    for (const Case& c : cases) {
        // Radix 2 is the longest case: 32 digits and a terminator.
        char buffer[40];
        EXPECT_EQ(_itoa(c.value, buffer, c.radix), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(Crt, SnprintfLeavesCutTextUnterminated)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, 4, "%d", 123), 3);
    EXPECT_STREQ(buffer, "123");

    std::memset(buffer, 'x', sizeof(buffer));
    // Three digits fill the three bytes, so no terminator is written and the 'x' after them
    // survives.
    EXPECT_EQ(_snprintf(buffer, 3, "%d", 123), 3);
    EXPECT_EQ(std::memcmp(buffer, "123x", 4), 0);

    std::memset(buffer, 'x', sizeof(buffer));
    // Text that does not fit gives -1, with the part that fits still written.
    EXPECT_EQ(_snprintf(buffer, 2, "%d", 123), -1);
    EXPECT_EQ(std::memcmp(buffer, "12x", 3), 0);
}

TEST(Crt, LstrcmpaIsCaseSensitive)
{
    EXPECT_EQ(lstrcmpA("640 x 480", "640 x 480"), 0);
    EXPECT_NE(lstrcmpA("Abc", "abc"), 0);
    EXPECT_EQ(lstrcmpA(nullptr, ""), 0);
    EXPECT_LT(lstrcmpA("a", "b"), 0);
}

TEST(Hresult, SucceededAndFailedFollowTheSignBit)
{
    EXPECT_TRUE(SUCCEEDED(S_OK));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_TRUE(FAILED(E_OUTOFMEMORY));
    EXPECT_EQ(sizeof(HRESULT), 4u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(LONG), 4u);
    // Pointers travel through LPARAM and LONG_PTR, so these follow the pointer width while DWORD
    // and LONG stay at four bytes.
    EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(LONG_PTR), sizeof(void*));
}

} // namespace
