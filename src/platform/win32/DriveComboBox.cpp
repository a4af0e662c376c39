/*
 * Fills a combo box with the drives present when it is created and reports changes of the chosen
 * one. A choice by the user arrives in OnCommand, one by the program in SetDrive, and both end in
 * Change. Nothing is chosen at first, so Drive gives 0 until then.
 */
#include "platform/win32/DriveComboBox.h"

#include <string>

namespace orvo::win32 {

namespace {

char Lower(char letter) { return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter; }

constexpr int ListHeight = 160;  // the dropped-down list below the box

}  // namespace

// The height given to a combo box at creation includes its dropped-down list.
DriveComboBox::DriveComboBox(const Window& parent, const Rect& place)
    : NativeControl(parent, "COMBOBOX", "", {place.left, place.top, place.width, place.height + ListHeight},
                    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST) {
    const DWORD drives = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for drive A: a mask of 12 has bits 2 and 3 set and lists c: and d:.
        if (!(drives & (1u << i))) continue;
        const std::string text{static_cast<char>('a' + i), ':'};
        ::SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

char DriveComboBox::Drive() const {
    const auto index = ::SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return 0;
    char text[8] = {};
    if (::SendMessageA(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof text))
        return 0;
    ::SendMessageA(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text[0];
}

void DriveComboBox::SetDrive(char letter) {
    if (letter == 0) {  // a network path or a path without a drive: no drive is chosen
        ::SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    const std::string prefix{Lower(letter), ':'};
    const auto index = ::SendMessageA(Handle(), CB_FINDSTRING, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(prefix.c_str()));
    // Choosing the current drive again fires nothing, so an OnChange handler that sets the same
    // letter causes no loop.
    if (index == CB_ERR || Drive() == prefix[0]) return;
    ::SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the event is fired by hand.
    Change();
}

void DriveComboBox::OnCommand(WORD notification) {
    if (notification == CBN_SELCHANGE) Change();
}

void DriveComboBox::Change() {
    if (OnChange) OnChange();
}

}  // namespace orvo::win32
