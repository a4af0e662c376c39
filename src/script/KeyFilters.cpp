// The edit box's key filters: the directory prompt and the program group prompt let only the
// characters of plain names through, so neither a drive's colon nor an extension's full stop
// can be typed. A refused character is not inserted and beeps.

#include "script/OrvoScript3.h"

namespace orvo {

namespace {

// Backspace, blank, "-", digits, ASCII letters, "_" and "~".
bool IsNameKey(unsigned char key) {
    return key == '\b' || key == ' ' || key == '-' || key == '_' || key == '~' || (key >= '0' && key <= '9') ||
           (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

}  // namespace

void TOrvoScript::FilterKey(ui::Edit* sender, char& key, bool acceptBackslash) {
    if (!sender) return;
    const auto code = static_cast<unsigned char>(key);
    if (IsNameKey(code) || (acceptBackslash && code == '\\')) return;
    key = 0;
    App.Beep(SimpleBeep);
}

// A directory path: names and backslashes.
void TOrvoScript::DirectoryKeyFilter(ui::Edit* sender, char& key) { FilterKey(sender, key, true); }

// A program group name: no backslash, so the group stays one directory.
void TOrvoScript::GroupNameKeyFilter(ui::Edit* sender, char& key) { FilterKey(sender, key, false); }

}  // namespace orvo
