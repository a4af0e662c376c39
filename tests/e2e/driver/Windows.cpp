/*
 * Finds windows by process image name or by parent, and reads their class, text and position from
 * outside their process. Messages go through SendWithTimeout, which turns a silent or vanished
 * window into DriverError; Ask and AskWide differ only in the send function they pass to it.
 * WindowText builds on Ask, and CaptionIfOpen on WindowText.
 */
#include "Windows.h"

#include "Words.h"

#include "platform/win32/UniqueHandle.h"

#include <algorithm>
#include <cctype>

namespace orvo::driver {

namespace {

constexpr UINT AnswerTimeoutMs = 5000;
constexpr int MessageTextId = 0xFFFF;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives an empty name when the process cannot be opened or queried, so its windows do not match a
// nonempty image name.
std::string ImageBaseName(DWORD processId) {
    win32::UniqueHandle<HANDLE, win32::CloseFileHandle> process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    char path[MAX_PATH];
    DWORD size = MAX_PATH;
    if (!::QueryFullProcessImageNameA(process.Get(), 0, path, &size)) return {};
    const std::string full(path, size);
    // Without a separator the search gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string.
    return full.substr(full.find_last_of("\\/") + 1);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

bool Program::Owns(HWND window) const {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    // Ownership goes by image name, not process id, so windows of a restarted program or a second
    // instance count as well.
    return Lower(ImageBaseName(processId)) == Lower(imageName);
}

std::vector<HWND> Program::Windows() const {
    std::vector<HWND> all;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    // Visibility is tested first, which spares opening a process for each hidden window.
    std::erase_if(all, [this](HWND w) { return !::IsWindowVisible(w) || !Owns(w); });
    return all;
}

std::string ClassName(HWND window) {
    char name[256];
    const int length = ::GetClassNameA(window, name, sizeof name);
    return std::string(name, static_cast<std::size_t>(std::max(length, 0)));
}

std::string WindowText(HWND window) {
    const auto length = static_cast<std::size_t>(Ask(window, WM_GETTEXTLENGTH));
    // WM_GETTEXT counts the terminating null in the buffer size but not in its answer: for "abc"
    // the buffer has 4 bytes and the answer is 3, to which the text is then cut.
    std::string text(length + 1, '\0');
    const auto copied = static_cast<std::size_t>(Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return text;
}

std::optional<std::string> CaptionIfOpen(HWND window) {
    try {
        return WindowText(window);
    } catch (const DriverError&) {
        // A window that still exists failed to answer, so that error is passed on; only a closed
        // one gives nothing.
        if (::IsWindow(window)) throw;
        return std::nullopt;
    }
}

// MapWindowPoints treats the rectangle as its two corner points, hence the cast and the count of
// 2.
RECT RectIn(HWND window, HWND reference) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> all;
    ::EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&all));
    return all;
}

bool ClassMatches(HWND window, const std::string& className) {
    return className == "*" || Lower(ClassName(window)) == Lower(className);
}

HWND MessageText(HWND dialog) {
    if (ClassName(dialog) != "#32770") return nullptr;
    return ::GetDlgItem(dialog, MessageTextId);
}

namespace {

LRESULT SendWithTimeout(decltype(&::SendMessageTimeoutA) send, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    DWORD_PTR answer = 0;
    // The return value tells whether the send succeeded; the answer itself may rightly be 0, so it
    // cannot show a failure.
    if (!send(window, message, wParam, lParam, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &answer)) {
        throw DriverError(::IsWindow(window) ? "the program does not answer" : "the window closed");
    }
    return static_cast<LRESULT>(answer);
}

}  // namespace

LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendWithTimeout(::SendMessageTimeoutA, window, message, wParam, lParam);
}

LRESULT AskWide(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendWithTimeout(::SendMessageTimeoutW, window, message, wParam, lParam);
}

std::string Narrow(const std::wstring& text) {
    // WideCharToMultiByte fails for a length of 0, so empty text is handled here.
    if (text.empty()) return {};
    // This first call only measures. The length is passed explicitly, so the size includes no
    // terminating null.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

// WM_NULL asks nothing of the window, so a reply shows just that its thread handles messages.
void RequireAnswering(HWND window) { Ask(window, WM_NULL); }

}  // namespace orvo::driver
