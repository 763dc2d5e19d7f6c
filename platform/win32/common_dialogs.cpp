// MessageBoxA and GetOpenFileNameA: the core checks the records and writes the answers;
// the backend asks the user.
#include "platform/win32/common_dialogs.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/win32/backend.h"
#include "platform/win32/core.h"

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info;
    // An empty path stands for the working folder, which is what the folder part of a bare file
    // name comes to.
    return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Pairs of description and pattern up to the empty string that ends the list; a
// description without a pattern is dropped.
std::vector<corvane::win32::FileFilter> ParseFilters(const char* list)
{
    std::vector<corvane::win32::FileFilter> filters;
    // Each string starts one past the terminator of the one before, so the list must end with an
    // empty string. "Zones\0*.ZOL\0\0" gives one filter, and a null list gives none.
    while (list && *list) {
        const char* description = list;
        const char* patterns = description + std::strlen(description) + 1;
        if (!*patterns) {
            break;
        }
        filters.push_back({description, patterns});
        list = patterns + std::strlen(patterns) + 1;
    }
    return filters;
}

// Offset of the file name within the path, with either slash accepted: 5 for "maps/a.zol", 0 for a
// bare name.
size_t LastSeparator(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? 0 : at + 1;
}

} // namespace

using namespace corvane::win32;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // A null owner is allowed; only a non-null handle that is not registered is refused.
    if (owner && !FindWindow(owner)) {
        return 0;
    }
    return ActiveBackend().ShowMessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA record)
{
    if (!record || record->lStructSize < OPENFILENAME_SIZE_VERSION_400A || !record->lpstrFile ||
        record->nMaxFile == 0 || (record->hwndOwner && !FindWindow(record->hwndOwner))) {
        return FALSE;
    }
    OpenFileRequest request;
    request.owner = record->hwndOwner;
    request.filters = ParseFilters(record->lpstrFilter);
    const int count = static_cast<int>(request.filters.size());
    const int index = static_cast<int>(record->nFilterIndex);
    // The index falls back to 1 for 0, for a value past the list, for one that turns negative in
    // the cast, and also when there are no filters.
    request.filterIndex = index >= 1 && index <= count ? index : 1;
    request.initialFolder = record->lpstrInitialDir ? record->lpstrInitialDir : "";
    request.title = record->lpstrTitle ? record->lpstrTitle : "";

    OpenFileAnswer answer;
    if (!ActiveBackend().ChooseOpenFile(request, &answer) || answer.path.empty()) {
        return FALSE;
    }
    const std::string& path = answer.path;
    const size_t nameAt = LastSeparator(path);
    // The folder part keeps its trailing separator, so a file directly under "/" is checked
    // against "/" and not against an empty path.
    if ((record->Flags & OFN_PATHMUSTEXIST) && !IsFolder(path.substr(0, nameAt))) {
        return FALSE;
    }
    if ((record->Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        return FALSE;
    }
    // The last check before the first write, which is how a failure leaves the record untouched.
    // The 0xFFFF limit keeps the two offsets stored below within a WORD.
    if (path.size() + 1 > record->nMaxFile || path.size() > 0xFFFF) {
        return FALSE;
    }
    std::memcpy(record->lpstrFile, path.c_str(), path.size() + 1);
    if (count > 0 && answer.filterIndex >= 1 && answer.filterIndex <= count) {
        record->nFilterIndex = static_cast<DWORD>(answer.filterIndex);
    }
    record->nFileOffset = static_cast<WORD>(nameAt);
    const size_t dot = path.find_last_of('.');
    // A dot counts only within the file name. "maps/a.zol" gives 7, the character after the dot;
    // "a.b/file" has its only dot in the folder, so the offset is 8, the terminator.
    record->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameAt ? dot + 1 : path.size());
    if (record->lpstrFileTitle && record->nMaxFileTitle > 0) {
        const std::string title = path.substr(nameAt);
        // Unlike the path, a title that is too long is cut and not refused: with room for 4,
        // "a.zol" becomes "a.z" and a terminator.
        const size_t length = std::min<size_t>(title.size(), record->nMaxFileTitle - 1);
        std::memcpy(record->lpstrFileTitle, title.data(), length);
        record->lpstrFileTitle[length] = '\0';
    }
    return TRUE;
}
