// Files named by Windows-style paths: resolution, opening and whole-file reading.
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// A scratch folder made the working directory for the test, so relative paths resolve in it.
class FilePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be read before the working directory changes, because TearDown goes back to it.
        previous = std::filesystem::current_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folder; the removal below clears what an earlier process with the same id left.
        root = std::filesystem::temp_directory_path() / ("corvane-file-path-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Data" / "Models");
        Write(root / "Data" / "car.x", "car");
        Write(root / "Data" / "Models" / "Tree.X", "tree");
        Write(root / "Data" / "Models" / "lobbyxneg.JPG", "lobby");
        std::filesystem::current_path(root);
    }

    void TearDown() override
    {
        // Leaves the folder before deleting it, so the process never stands in a directory that is
        // gone.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before the caller goes on.
    static void Write(const std::filesystem::path& path, const char* text) { std::ofstream(path) << text; }

    static std::string Contents(const char* path)
    {
        FILE* file = OpenFileForReading(path);
        if (!file) {
            return "<none>";
        }
        char buffer[32] = {};
        const size_t read = std::fread(buffer, 1, sizeof(buffer) - 1, file);
        std::fclose(file);
        return std::string(buffer, read);
    }

    std::filesystem::path previous;
    std::filesystem::path root;
};

TEST_F(FilePathTest, OpensWindowsStylePaths)
{
    struct Case {
        const char* path;
        const char* contents;
    };
    // The rows mix both separators, doubled ones, other letter case and the "." and ".." parts. A
    // missing file, a folder and an empty path must not open.
    const Case cases[] = {
        {"Data\\car.x", "car"},
        {"Data/car.x", "car"},
        {"DATA\\CAR.X", "car"},
        {"data\\models\\tree.x", "tree"},
        {"Data\\\\Models\\TREE.x", "tree"},
        {".\\Data\\Models\\LobbyXNeg.jpg", "lobby"},
        {"Data\\Models\\..\\car.x", "car"},
        {"Data\\missing.x", "<none>"},
        {"Data\\Models", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Contents(c.path), c.contents) << c.path;
    }
    EXPECT_EQ(OpenFileForReading(nullptr), nullptr);
}

TEST_F(FilePathTest, ResolvesAbsolutePathsAndPrefersExactSpelling)
{
    // Now car.x and CAR.X lie side by side, which needs a file system that tells case apart.
    Write(root / "Data" / "CAR.X", "upper");
    std::string resolved;
    ASSERT_TRUE(ResolveFilePath((root.string() + "\\Data\\CAR.X").c_str(), &resolved));
    EXPECT_EQ(resolved, (root / "Data" / "CAR.X").string());
    // "Car.x" matches neither file exactly. 'C' is 67 and 'c' is 99, so CAR.X comes first. The
    // result stays relative and uses forward slashes.
    ASSERT_TRUE(ResolveFilePath("Data\\Car.x", &resolved));
    EXPECT_EQ(resolved, "Data/CAR.X"); // both match: the first in byte order wins

    // A failed lookup must not touch the output, so a marker is put in it first.
    resolved = "unchanged";
    EXPECT_FALSE(ResolveFilePath("Nowhere\\car.x", &resolved));
    EXPECT_EQ(resolved, "unchanged");
}

TEST_F(FilePathTest, ReadsWholeFilesByWindowsStylePaths)
{
    Write(root / "Data" / "empty.bin", "");
    struct Case {
        const char* path;
        FileReadResult result;
        const char* contents;
    };
    // An empty file counts as read, while a folder, an empty path and a null path all count as not
    // found.
    const Case cases[] = {
        {"DATA\\Models\\tree.x", FileReadResult::Read, "tree"},
        {"Data/empty.bin", FileReadResult::Read, ""},
        {"Data\\missing.x", FileReadResult::NotFound, ""},
        {"Data\\Models", FileReadResult::NotFound, ""},
        {"", FileReadResult::NotFound, ""},
        {nullptr, FileReadResult::NotFound, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = {1, 2, 3}; // replaced, or emptied on failure
        EXPECT_EQ(ReadFileBytes(c.path, &bytes), c.result) << (c.path ? c.path : "null");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.contents) << (c.path ? c.path : "null");
    }
}

TEST_F(FilePathTest, RefusesAFileOverTheLimitUnread)
{
    // A sparse file one byte over the limit takes no room on disk.
    const std::filesystem::path huge = root / "Data" / "huge.png";
    Write(huge, "");
    std::filesystem::resize_file(huge, kMaxReadFileBytes + 1);
    // Starts with one byte, so the empty check below proves that the refusal cleared the vector.
    std::vector<uint8_t> bytes = {1};
    EXPECT_EQ(ReadFileBytes("data\\HUGE.PNG", &bytes), FileReadResult::TooLarge);
    EXPECT_TRUE(bytes.empty());
}

} // namespace
