#include "Input.h"

#include "Wait.h"
#include "Windows.h"
#include "Words.h"

#include <array>
#include <string_view>

namespace orvo::driver {

namespace {

struct NamedKey {
    std::string_view name;
    WORD key;
};

constexpr std::array<NamedKey, 6> NamedKeys{{
    {"{BACK}", VK_BACK},
    {"{END}", VK_END},
    {"{HOME}", VK_HOME},
    {"{DEL}", VK_DELETE},
    {"{ENTER}", VK_RETURN},
    {"{ESC}", VK_ESCAPE},
}};

void PostOrFail(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!::PostMessageA(window, message, wParam, lParam)) throw DriverError("PostMessage failed");
}

// Bits 16 to 23 carry the scan code; a key-up also has the previous-state and transition bits.
LPARAM KeyData(WORD key, bool up) {
    const auto scan = static_cast<LPARAM>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    return 1 | (scan << 16) | (up ? (LPARAM{3} << 30) : 0);
}

void PostKey(HWND control, WORD key) {
    PostOrFail(control, WM_KEYDOWN, key, KeyData(key, false));
    PostOrFail(control, WM_KEYUP, key, KeyData(key, true));
}

// The key that makes the character without a shift state, or 0 when there is none: a posted
// key-down cannot carry Shift, Ctrl or Alt.
WORD UnshiftedKey(char c) {
    const SHORT scan = ::VkKeyScanA(c);
    if (scan == -1 || (scan >> 8) != 0) return 0;
    return static_cast<WORD>(scan & 0xFF);
}

// A key posted after a key-down but before the program has translated it would overtake the
// character the key-down makes; so each keystroke waits until the control's text changed,
// or, for a key that changes nothing (refused, or moving the caret), a few message rounds.
constexpr std::chrono::milliseconds KeystrokeSettleTime{400};

void AwaitKeystroke(HWND control, const std::string& before) {
    WaitUntil(KeystrokeSettleTime, [&] { return WindowText(control) != before; });
}

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// Posts the first keystroke of the text and removes it from the text.
void PostKeystroke(HWND control, std::string_view& text) {
    for (const NamedKey& key : NamedKeys) {
        if (text.starts_with(key.name)) {
            PostKey(control, key.key);
            text.remove_prefix(key.name.size());
            return;
        }
    }
    const char c = text.front();
    text.remove_prefix(1);
    if (const WORD key = UnshiftedKey(c)) {
        PostKey(control, key);
    } else {
        PostOrFail(control, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

}  // namespace

void Click(HWND button) { PostOrFail(button, BM_CLICK, 0, 0); }

void Type(HWND control, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string before = WindowText(control);
        PostKeystroke(control, rest);
        AwaitKeystroke(control, before);
    }
}

void DoubleClickItem(HWND listBox, int index) {
    Ask(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(index));
    RECT item{};
    if (Ask(listBox, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
        throw DriverError("no such list entry");
    }
    const LPARAM at = Point((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostOrFail(listBox, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostOrFail(listBox, WM_LBUTTONUP, 0, at);
    PostOrFail(listBox, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostOrFail(listBox, WM_LBUTTONUP, 0, at);
}

}  // namespace orvo::driver
