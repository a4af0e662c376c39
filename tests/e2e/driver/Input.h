#pragma once
// What a user does with mouse and keyboard, posted to the program's controls: posted, not
// sent, because a message sent to a busy program can be dropped when the send times out.

#include <windows.h>

#include <string>

namespace orvo::driver {

// Presses a button (BM_CLICK).
void Click(HWND button);
// Types the text into the control. Characters that have a key of their own on the keyboard
// are posted as key-down/key-up (the program's message loop makes the character); others
// as the character alone. {BACK} {END} {HOME} {DEL} {ENTER} {ESC} name special keys.
void Type(HWND control, const std::string& text);
// Double-clicks the list box entry at the index, scrolling it into view first.
void DoubleClickItem(HWND listBox, int index);
// Chooses the combo box entry at the index and tells the owner, as a choice from the list does.
void SelectComboItem(HWND comboBox, int index);

}  // namespace orvo::driver
