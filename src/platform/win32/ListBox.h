#pragma once
// A list box (class LISTBOX) that keeps its entries sorted and lets one be selected; a double
// click on an entry selects it and fires OnDblClick.

#include "platform/win32/NativeControl.h"

#include <functional>
#include <string>

namespace orvo::win32 {

// The text of a list box entry; empty for an index past the end.
std::string ListBoxItemText(HWND listBox, int index);

class ListBox : public NativeControl {
public:
    ListBox(const Window& parent, const Rect& place, int itemHeight);

    void Clear();
    // Adds the entry at its place in the sorted order.
    void Add(const std::string& text);
    int Count() const;
    std::string Item(int index) const;
    // The selected entry's index, or -1; selecting -1, or an index past the end, selects none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The index of the first entry equal to text without regard to letter case, or -1.
    int IndexOf(const std::string& text) const;

    std::function<void()> OnDblClick;

    void OnCommand(WORD notification) override;
};

}  // namespace orvo::win32
