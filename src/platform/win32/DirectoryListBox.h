#pragma once
// A directory list box (class LISTBOX): the path of its current directory from the drive root
// down, one entry per level, and below it the subdirectories of the current directory.
// Double-clicking an entry makes it the current directory and fires OnChange.

#include "platform/win32/NativeControl.h"

#include <functional>
#include <string>
#include <vector>

namespace orvo::win32 {

class DirectoryListBox : public NativeControl {
public:
    DirectoryListBox(const Window& parent, const Rect& place, int itemHeight);

    // The current directory, without a trailing backslash unless it is a drive root.
    const std::string& Directory() const { return directory_; }
    // Shows directory (or its nearest existing parent). Throws InOutError when its drive
    // cannot be read, for instance a drive that is not ready; the list is then unchanged.
    void SetDirectory(const std::string& directory);

    int ItemCount() const;
    std::string Item(int index) const;
    // Makes the entry at index the current directory, as a double click does.
    void OpenItem(int index);

    std::function<void()> OnChange;

    void OnCommand(WORD notification) override;
    void OnDrawItem(const DRAWITEMSTRUCT& item) override;

private:
    void Fill(const std::vector<std::string>& pathLevels, const std::vector<std::string>& subdirectories);
    std::string PathUpTo(int index) const;

    std::string directory_;
    int pathEntries_ = 0;
};

}  // namespace orvo::win32
