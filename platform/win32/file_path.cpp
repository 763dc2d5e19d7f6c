// Windows-style path resolution over a case-sensitive file system.
#include "platform/win32/file_path.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace {

// Strings of different length compare unequal. The characters are taken as unsigned char because
// std::tolower is undefined for negative values other than EOF, which bytes above 127 could
// otherwise give.
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Empty components are dropped, so "\Data\\car.x" gives "Data" and "car.x". The leading separator
// is lost here, which is why ResolveFilePath tests for it on the text itself.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> components;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) {
                components.push_back(current);
            }
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        components.push_back(current);
    }
    return components;
}

// The entry of folder spelled like name, exactly if it exists, else case-insensitively.
bool MatchComponent(const std::filesystem::path& folder, const std::string& name, std::filesystem::path* out)
{
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    // Directory iteration does not list "." and "..", so they are accepted without a look at the
    // folder.
    if (name == "." || name == ".." || std::filesystem::exists(exact, error)) {
        *out = exact;
        return true;
    }
    // An empty folder path means the working directory; it is listed as "." while the result stays
    // a plain relative name.
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error) {
        return false;
    }
    // Directory order is unspecified, so all matches are gathered and the smallest is taken, which
    // gives the same file on each run.
    std::vector<std::string> candidates;
    for (const auto& entry : entries) {
        const std::string entryName = entry.path().filename().string();
        if (EqualsIgnoringCase(entryName, name)) {
            candidates.push_back(entryName);
        }
    }
    if (candidates.empty()) {
        return false;
    }
    *out = folder / *std::min_element(candidates.begin(), candidates.end());
    return true;
}

} // namespace

bool ResolveFilePath(const char* path, std::string* resolved)
{
    if (path == nullptr || *path == 0 || resolved == nullptr) {
        return false;
    }
    const std::string text(path);
    const bool absolute = text.front() == '\\' || text.front() == '/';
    std::filesystem::path current = absolute ? std::filesystem::path("/") : std::filesystem::path();
    for (const std::string& component : SplitComponents(text)) {
        std::filesystem::path next;
        if (!MatchComponent(current, component, &next)) {
            return false;
        }
        // Each component is looked up inside the folder matched so far: with "data/CAR.X" on disk,
        // "Data\car.x" goes through "data" to "data/CAR.X".
        current = next;
    }
    if (current.empty()) {
        return false;
    }
    *resolved = current.string();
    return true;
}

FILE* OpenFileForReading(const char* path)
{
    std::string resolved;
    if (!ResolveFilePath(path, &resolved)) {
        return nullptr;
    }
    std::error_code error;
    // On Linux fopen can open a folder for reading and fail only at the first read, so folders are
    // turned away here.
    if (std::filesystem::is_directory(resolved, error)) {
        return nullptr;
    }
    return std::fopen(resolved.c_str(), "rb");
}

FileReadResult ReadFileBytes(const char* path, std::vector<uint8_t>* bytes)
{
    *bytes = std::vector<uint8_t>();
    const std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFileForReading(path), std::fclose);
    if (!file) {
        return FileReadResult::NotFound;
    }
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || info.st_size < 0) {
        return FileReadResult::Failed;
    }
    // The negative size was ruled out above, so the cast cannot wrap.
    if (static_cast<uint64_t>(info.st_size) > kMaxReadFileBytes) {
        return FileReadResult::TooLarge;
    }
    // Filled apart from *bytes and moved over at the end, so a short read leaves the caller's
    // vector empty.
    std::vector<uint8_t> contents;
    try {
        contents.resize(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return FileReadResult::OutOfMemory;
    }
    // An empty file asks for 0 bytes and gets 0, which counts as a success.
    if (std::fread(contents.data(), 1, contents.size(), file.get()) != contents.size()) {
        return FileReadResult::Failed;
    }
    *bytes = std::move(contents);
    return FileReadResult::Read;
}
