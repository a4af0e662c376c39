/*
 * Wraps a sorted list box of strings, passing calls on as messages and reporting a double click
 * through OnDblClick. ListBoxItemText stands outside the class because the directory list box
 * reads its entries with it too.
 */
#include "platform/win32/ListBox.h"

namespace orvo::win32 {

// LBS_SORT puts new entries in order, so an index does not tell when an entry was added and may
// shift with later Add calls.
ListBox::ListBox(const Window& parent, const Rect& place, int itemHeight)
    : NativeControl(
          parent, "LISTBOX", "", place,
          WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
          WS_EX_CLIENTEDGE) {
    ::SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, itemHeight);
}

void ListBox::Clear() { ::SendMessageA(Handle(), LB_RESETCONTENT, 0, 0); }

void ListBox::Add(const std::string& text) {
    ::SendMessageA(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ListBox::Count() const { return static_cast<int>(::SendMessageA(Handle(), LB_GETCOUNT, 0, 0)); }

std::string ListBoxItemText(HWND listBox, int index) {
    const auto length = ::SendMessageA(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // A bad index gives LB_ERR, which is -1, and so an empty string.
    if (length < 0) return {};
    // One more than the length, for the terminating null that LB_GETTEXT writes; the resize below
    // removes it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessageA(listBox, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string ListBox::Item(int index) const { return ListBoxItemText(Handle(), index); }

int ListBox::ItemIndex() const { return static_cast<int>(::SendMessageA(Handle(), LB_GETCURSEL, 0, 0)); }

// An index past the end clears the selection.
void ListBox::SetItemIndex(int index) {
    ::SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index < Count() ? index : -1), 0);
}

int ListBox::IndexOf(const std::string& text) const {
    // LB_FINDSTRINGEXACT compares without regard to case.
    const auto found =
        ::SendMessageA(Handle(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    return found == LB_ERR ? -1 : static_cast<int>(found);
}

void ListBox::OnCommand(WORD notification) {
    if (notification == LBN_DBLCLK && OnDblClick) OnDblClick();
}

}  // namespace orvo::win32
