#pragma once
// What a user does with mouse and keyboard, posted to the program's controls: posted, not
// sent, because a message sent to a busy program can be dropped when the send times out.

#include <windows.h>

#include <string>

namespace orvo::driver {

// Presses a button (BM_CLICK).
void Click(HWND button);
// Types the text into the control, one keystroke at a time. Characters that have a key of
// their own on the keyboard (no Shift needed) are posted as key-down/key-up, and the
// program's message loop makes the character; others as the character alone. Each keystroke
// waits for the control's text to change (at most 400 ms: a refused key changes nothing).
// {BACK} {END} {HOME} {DEL} {ENTER} {ESC} name special keys.
void Type(HWND control, const std::string& text);
// Double-clicks the list box entry at the index, scrolling it into view first.
void DoubleClickItem(HWND listBox, int index);

}  // namespace orvo::driver
