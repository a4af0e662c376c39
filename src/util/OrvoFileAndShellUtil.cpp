/*
 * Builds and classifies path strings; the system is asked only for the executable's name, the
 * Windows and system directories and whether narrow names are UTF-8. The directory getters finish
 * in AddBackslash, so a caller gets an empty string or something a name can be appended to.
 * PlaceOnWindowsDrive and ResolveProgramPath build on those getters and leave a path that already
 * has its place unprefixed.
 */
#include "util/OrvoFileAndShellUtil.h"

#include "platform/sys/AnsiNames.h"
#include "platform/sys/Sys.h"
#include "util/OrvoStringUtil.h"
#include "util/Utf8Text.h"

namespace orvo {

std::size_t PathLength(std::string_view path) { return sys::AnsiIsUtf8() ? Utf16Length(path) : path.size(); }

std::string AddBackslash(std::string_view path) {
    // Blanks only decide whether path counts as empty; those around a real path stay in the
    // result.
    if (Trim(path).empty()) return {};
    std::string result(path);
    if (result.back() != '\\') result += '\\';
    return result;
}

std::string ProgramDirectory() {
    const std::string exe = sys::ModuleFileName();
    const auto cut = exe.find_last_of("\\:");
    std::string directory = cut == std::string::npos ? std::string{} : exe.substr(0, cut + 1);
    // Drop the separating backslash again, unless it makes a drive root ("C:\") or a share.
    if (directory.size() >= 2 && directory.back() == '\\') {
        const char before = directory[directory.size() - 2];
        if (before != ':' && before != '\\') directory.pop_back();
    }
    return AddBackslash(directory);
}

// Asks the system into a 256-byte buffer with 255 as its size; a failure or a directory
// that does not fit gives the empty string.
template <typename SystemCall>
static std::string AskDirectory(SystemCall call) {
    char buffer[256] = {};
    const unsigned length = call(buffer, 255u);
    // A path that fits has at most 254 characters, its terminator taking the 255th byte; a larger
    // result is the size needed, not text in buffer.
    if (length == 0 || length >= 255) return {};
    return AddBackslash(buffer);
}

std::string WindowsDirectory() { return AskDirectory(sys::GetWindowsDirectoryA); }

std::string SystemDirectory() { return AskDirectory(sys::GetSystemDirectoryA); }

bool IsAbsolutePath(std::string_view path) {
    std::string trimmed = Trim(path);
    if (!trimmed.empty() && trimmed.front() == '"') trimmed.erase(0, 1);
    if (trimmed.empty()) return false;
    return (trimmed.size() >= 2 && trimmed[1] == ':') || trimmed.front() == '\\';
}

std::string PlaceOnWindowsDrive(std::string_view path) {
    std::string placed = Trim(path);
    const bool hasDrive = placed.size() >= 2 && placed[1] == ':';
    if (placed.empty() || hasDrive || placed.starts_with("\\\\")) return placed;
    const std::string windows = WindowsDirectory();
    // "C:" steps in when the Windows directory is unknown or has no drive letter.
    const std::string drive = windows.size() >= 2 && windows[1] == ':' ? windows.substr(0, 2) : "C:";
    return drive + (placed.front() == '\\' ? "" : "\\") + placed;
}

std::string ResolveProgramPath(std::string_view path) {
    // The test ignores outer blanks and a leading quote, but an absolute path is returned with
    // them.
    return IsAbsolutePath(path) ? std::string(path) : ProgramDirectory() + std::string(path);
}

}  // namespace orvo
