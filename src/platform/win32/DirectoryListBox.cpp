/*
 * Keeps a list box in step with one directory: its path levels come first, its subdirectories
 * after them. SetDirectory reads the disk through the listing functions and then hands both groups
 * to Fill. A double click reaches OpenItem, which turns the entry's index back into a path and
 * calls SetDirectory again; pathEntries_ marks where the first group ends.
 */
#include "platform/win32/DirectoryListBox.h"

#include "platform/win32/DirectoryListing.h"
#include "platform/win32/ListBox.h"

namespace orvo::win32 {

namespace {
constexpr int IndentPerLevel = 10;
}

// Without LBS_SORT the entries stay in the order Fill adds them, which PathUpTo relies on;
// LBS_HASSTRINGS makes the owner-drawn box keep the text that Item reads back.
DirectoryListBox::DirectoryListBox(const Window& parent, const Rect& place, int itemHeight)
    : NativeControl(parent, "LISTBOX", "", place,
                    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                        LBS_NOINTEGRALHEIGHT,
                    WS_EX_CLIENTEDGE) {
    ::SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, itemHeight);
}

void DirectoryListBox::SetDirectory(const std::string& directory) {
    const std::vector<std::string> levels = PathLevels(NearestExistingDirectory(directory));
    const std::string path = JoinPathLevels(levels, levels.size());
    // Read before any member or the list changes, so a throw here leaves both as they were.
    const std::vector<std::string> subdirectories = Subdirectories(path);
    directory_ = path;
    Fill(levels, subdirectories);
}

void DirectoryListBox::Fill(const std::vector<std::string>& levels, const std::vector<std::string>& subdirectories) {
    ::SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(Handle(), LB_RESETCONTENT, 0, 0);
    // The level kept as item data is what OnDrawItem indents by: for C:\Apps the path entries get
    // 0 and 1 and its subdirectories 2.
    auto add = [this](const std::string& name, int level) {
        const auto index = ::SendMessageA(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ::SendMessageA(Handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), level);
    };
    int level = 0;
    for (const std::string& name : levels) add(name, level++);
    for (const std::string& name : subdirectories) add(name, level);
    pathEntries_ = static_cast<int>(levels.size());
    ::SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(pathEntries_ - 1), 0);
    ::SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

int DirectoryListBox::ItemCount() const { return static_cast<int>(::SendMessageA(Handle(), LB_GETCOUNT, 0, 0)); }

std::string DirectoryListBox::Item(int index) const { return ListBoxItemText(Handle(), index); }

std::string DirectoryListBox::PathUpTo(int index) const {
    if (index < pathEntries_) {
        std::vector<std::string> levels;
        for (int i = 0; i <= index; ++i) levels.push_back(Item(i));
        return JoinPathLevels(levels, levels.size());
    }
    return (directory_.back() == '\\' ? directory_ : directory_ + '\\') + Item(index);
}

void DirectoryListBox::OpenItem(int index) {
    // Also catches the -1 that LB_GETCURSEL gives when nothing is selected.
    if (index < 0 || index >= ItemCount()) return;
    SetDirectory(PathUpTo(index));
    if (OnChange) OnChange();
}

void DirectoryListBox::OnCommand(WORD notification) {
    if (notification != LBN_DBLCLK) return;
    OpenItem(static_cast<int>(::SendMessageA(Handle(), LB_GETCURSEL, 0, 0)));
}

void DirectoryListBox::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    RECT bounds = item.rcItem;
    ::FillRect(item.hDC, &bounds, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string text = Item(static_cast<int>(item.itemID));
    // Level 2 starts its text 2 + 2 * 10 = 22 pixels from the left edge.
    bounds.left += 2 + static_cast<int>(item.itemData) * IndentPerLevel;
    ::DrawTextA(item.hDC, text.c_str(), -1, &bounds, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace orvo::win32
