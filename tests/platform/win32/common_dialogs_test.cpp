// GetOpenFileNameA and MessageBoxA on the headless backend.
#include "platform/win32.h"
#include "platform/win32/headless/headless_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Pairs of a label and its patterns, each ended by a zero. The last explicit zero and the
// literal's own terminator form the empty string that ends the list. Filters are numbered from 1,
// so 3 is the DirectX entry.
const char kFilter[] =
    "All Supported Formats\0*.ZOL;*.KOL;*.X\0"
    "Zolvane (*.zol,*.kol)\0*.ZOL;*.KOL\0"
    "DirectX Mesh Files (*.x)\0*.X\0";

class OpenFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops queued answers and records that an earlier test may have left behind.
        HeadlessReset();
        // The process id keeps test programs running at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("corvane-open-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        carPath = (folder / "car.x").string();
        std::FILE* file = std::fopen(carPath.c_str(), "wb");
        std::fputs("xof 0303txt 0032\n", file);
        std::fclose(file);
        std::memset(&record, 0, sizeof(record));
        std::memset(buffer, 0, sizeof(buffer));
        record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
        record.lpstrFilter = kFilter;
        record.nFilterIndex = 1;
        record.lpstrFile = buffer;
        // One less than the size of the buffer.
        record.nMaxFile = 259;
        record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string carPath;
    // Holds pointers to the buffer below and to the filter list, so it is usable only while the
    // fixture lives.
    OPENFILENAMEA record;
    char buffer[260];
};

// 0x80000 + 0x1000 + 0x800 + 0x8 + 0x4 = 0x8180C.
TEST_F(OpenFileTest, FlagsHaveTheirValues) { EXPECT_EQ(record.Flags, 0x8180Cu); }

TEST_F(OpenFileTest, ChoiceWritesPathAndFilterIndex)
{
    HeadlessQueueOpenFileAnswer(carPath.c_str(), 3);
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(std::string(buffer), carPath);
    EXPECT_EQ(record.nFilterIndex, 3u);
    // Both offsets count from the start of the buffer, and the extension's offset points past the
    // dot.
    EXPECT_STREQ(buffer + record.nFileOffset, "car.x");
    EXPECT_STREQ(buffer + record.nFileExtension, "x");
}

TEST_F(OpenFileTest, DialogStartsWithTheRequestedFilter)
{
    record.nFilterIndex = 2;
    GetOpenFileNameA(&record);
    // Index 0 names no entry in the list, and the dialog is expected to start with filter 1.
    record.nFilterIndex = 0;
    GetOpenFileNameA(&record);
    EXPECT_EQ(HeadlessOpenFileStartFilters(), (std::vector<int>{2, 1}));
}

TEST_F(OpenFileTest, FailuresLeaveTheRecordUntouched)
{
    struct Case {
        const char* name;
        std::string path; // empty: cancel
        DWORD maxFile;
    };
    // A single name of 300 characters, which is more than the 259 the record allows for the whole
    // path.
    const std::string longName = (folder / std::string(300, 'a')).string();
    const Case cases[] = {
        {"cancel", "", 259},
        {"missing file", (folder / "boat.x").string(), 259},
        {"missing folder", (folder / "none" / "car.x").string(), 259},
        {"does not fit", carPath, static_cast<DWORD>(carPath.size())},
        {"too long", longName, 259},
    };
    for (const Case& c : cases) {
        record.nMaxFile = c.maxFile;
        record.nFilterIndex = 2;
        // A null path stands for cancelling. The queued filter 3 differs from the record's 2, so a
        // filter index written on failure would be noticed.
        HeadlessQueueOpenFileAnswer(c.path.empty() ? nullptr : c.path.c_str(), 3);
        const OPENFILENAMEA before = record;
        EXPECT_FALSE(GetOpenFileNameA(&record)) << c.name;
        // This compares the pointer to the buffer but not the text behind it, so the buffer needs
        // its own check.
        EXPECT_EQ(std::memcmp(&before, &record, sizeof(record)), 0) << c.name;
        EXPECT_EQ(buffer[0], '\0') << c.name;
    }
    // The path fits exactly when its terminator does too.
    record.nMaxFile = static_cast<DWORD>(carPath.size() + 1);
    // With room for the path and its terminator the same file is accepted, one more than in the
    // failing case above.
    HeadlessQueueOpenFileAnswer(carPath.c_str(), 2);
    EXPECT_TRUE(GetOpenFileNameA(&record));
}

TEST_F(OpenFileTest, MalformedRecordsFail)
{
    // Only one answer is queued for all the calls below, so a rejected record must fail before it
    // takes the answer.
    HeadlessQueueOpenFileAnswer(carPath.c_str(), 1);
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    record.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&record));
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameA(&record));
    record.lpstrFile = buffer;
    // A made-up handle that belongs to no window.
    record.hwndOwner = reinterpret_cast<HWND>(0x55);
    EXPECT_FALSE(GetOpenFileNameA(&record));
    // The queued answer is still there for a good record.
    record.hwndOwner = nullptr;
    EXPECT_TRUE(GetOpenFileNameA(&record));
}

TEST(MessageBox, RecordsTextCaptionAndStyle)
{
    HeadlessReset();
    // With no answer queued, a box that has only an OK button returns IDOK.
    EXPECT_EQ(
        MessageBoxA(nullptr, "Device creation failed. The application will now exit.", "Fatal Error!", MB_ICONERROR),
        IDOK);
    HeadlessQueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "No valid texture formats could be found.", "Error.", MB_OKCANCEL), IDCANCEL);
    // An invalid owner gives 0 and the box isn't recorded, which is why only two boxes are
    // expected below.
    EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x55), "x", "y", MB_OK), 0);
    const auto& boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Device creation failed. The application will now exit.");
    EXPECT_EQ(boxes[0].caption, "Fatal Error!");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[1].caption, "Error.");
}

} // namespace
