#pragma once
// A drive box (class COMBOBOX, drop-down list): the drives of the system as "c:" and so on.
// Choosing a drive fires OnChange, which the directory list it is linked to follows.

#include "platform/win32/NativeControl.h"

#include <functional>

namespace orvo::win32 {

class DriveComboBox : public NativeControl {
public:
    DriveComboBox(const Window& parent, const Rect& place);

    // The current drive letter in lower case; 0 when none is chosen.
    char Drive() const;
    // Chooses the drive and fires OnChange when that changes the drive; a letter that is no
    // drive changes nothing; 0 leaves no drive chosen, without OnChange.
    void SetDrive(char letter);

    std::function<void()> OnChange;

    void OnCommand(WORD notification) override;

private:
    void Change();
};

}  // namespace orvo::win32
