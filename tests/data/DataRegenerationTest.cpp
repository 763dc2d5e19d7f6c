// The committed Data folder is exactly what the generators make: regenerating gives the
// same bytes, and nothing else lies there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/cargen/CarFiles.h"
#include "tools/worldgen/WorldFiles.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// for emptiness where it matters.
std::vector<char> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataRegenerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name and process id keep tests that run at the same time in separate processes
        // from writing into, or deleting, each other's folder.
        folder = fs::temp_directory_path() /
                 ("corvane-data-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(DataRegenerationTest, CommittedFilesEqualAFreshGeneration)
{
    std::string failed;
    ASSERT_TRUE(WriteCarFiles(folder.string(), &failed)) << failed;
    ASSERT_TRUE(WriteWorldFiles(folder.string(), &failed)) << failed;
    const fs::path committed = fs::path(CORVANE_SOURCE_DIR) / "Data";
    std::set<std::string> generated;
    for (const std::vector<std::string>& names : {CarFileNames(), WorldFileNames()}) {
        for (const std::string& name : names) {
            generated.insert(name);
            std::vector<char> fresh = FileBytes(folder / name);
            // Without this check a file missing on both sides would compare as two empty vectors
            // and pass.
            ASSERT_FALSE(fresh.empty()) << name;
            EXPECT_TRUE(fresh == FileBytes(committed / name))
                << "Data/" << name << " differs from a fresh generation: build the regenerate_data target";
        }
    }
    // The reverse direction: the loop above finds files that are missing or differ, this one finds
    // leftovers. The iterator does not descend, so a subfolder is itself reported as an unknown
    // entry.
    for (const fs::directory_entry& entry : fs::directory_iterator(committed)) {
        EXPECT_TRUE(generated.count(entry.path().filename().string()))
            << "Data/ holds a file no generator makes: " << entry.path().filename();
    }
}

TEST_F(DataRegenerationTest, ReportsAFolderItCannotWriteTo)
{
    std::string failed;
    // The subfolder is never created, so the write has to fail; the generators are expected not to
    // create it and to name the file they failed on.
    EXPECT_FALSE(WriteCarFiles((folder / "missing").string(), &failed));
    EXPECT_NE(failed.find("car.x"), std::string::npos);
    EXPECT_FALSE(WriteWorldFiles((folder / "missing").string(), &failed));
    EXPECT_NE(failed.find("showroom.zol"), std::string::npos);
}

} // namespace
