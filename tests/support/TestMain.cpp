// The main of every test program. Before the first test it gives the process the
// environment the tests are written for, whoever starts it (ctest, a shell on a desktop,
// a debugger): the window backend of its label (headless for unit and gl tests, whether or
// not a display is there; GTK for gui tests), GSettings kept in memory so GTK neither reads
// nor writes the user's settings, and the sanitizers' options in an asan build.
#include <gtest/gtest.h>

#include <cstdlib>

#ifndef CORVANE_TEST_BACKEND
#error "CORVANE_TEST_BACKEND names the window backend of the test program"
#endif

int main(int argc, char** argv)
{
    setenv("CORVANE_BACKEND", CORVANE_TEST_BACKEND, 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Read by the sanitizer runtimes at start-up; ASAN_OPTIONS and UBSAN_OPTIONS still override
// them. A leak fails the test; undefined behaviour stops it with a stack trace. The leak
// check does not follow __tls_get_addr: with this glibc it can record a stale dynamic TLS
// range of a driver that EGL loaded and unloaded, and its scan at exit then faults on it.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
