// The backend table: a backend named by CORVANE_BACKEND that cannot start ends the
// program with a message instead of running on something else.
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BackendChoice, NamedBackendThatCannotStartFailsLoudly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"nonsense", "no window backend is named 'nonsense'"},
        {"gtk", "the window backend 'gtk' cannot start"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                setenv("CORVANE_BACKEND", c.name, 1);
                unsetenv("DISPLAY");
                GetSystemMetrics(SM_CXSCREEN);
            },
            c.message)
            << c.name;
    }
}

TEST(BackendChoice, HeadlessHasItsFixedDisplay)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

} // namespace
