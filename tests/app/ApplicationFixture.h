// The whole viewer on the headless backend: one Application started from the repository
// root as the program starts, a manual clock, the user's keys, mouse and menu, and the
// picture of the back buffer. Every Direct3D object is gone at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <memory>
#include <string>

#include "app/Application.h"
#include "tests/support/BackBufferImage.h"

namespace corvane::testing {

constexpr uint32_t kBackground = 0x79D3FF;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Handles every waiting message as the message loop does; false once WM_QUIT came.
    bool Pump();
    // n frames, each after milliseconds of time, with the waiting messages handled first.
    void Frames(int n, int milliseconds = 10);
    // The back buffer after the last frame, kept as artifacts/app/<name>.png in the build folder.
    BackBufferImage Picture(const std::string& name);

    void PressKey(UINT key);
    void Key(UINT key, bool down);
    void Command(UINT id);

    std::unique_ptr<Application> app;
    bool quit = false;

private:
    std::filesystem::path previousFolder;
    unsigned liveAtStart = 0;
};

// Pixels of the picture that are not the background colour.
int DrawnPixels(const BackBufferImage& picture);
// Count of pixels that differ between two pictures of one size.
int ChangedPixels(const BackBufferImage& a, const BackBufferImage& b);

} // namespace corvane::testing
