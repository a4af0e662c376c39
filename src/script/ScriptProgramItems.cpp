// "create program items": one shortcut per item line in the program group's directory.

#include "script/OrvoScript3.h"

#include "script/HourglassCursor.h"

#include "util/ShortcutWriter.h"

namespace orvo {

// Without a program group no line is read: the dispatcher skips them. No window messages run
// while the items are written.
void TOrvoScript::DoCreateProgramItems(std::string& line, bool& IsCommand, int& ReadResult) {
    const HourglassCursor hourglass(App);
    if (ProgramGroup.empty()) return;
    ReadLine(line, IsCommand, ReadResult);
    while (!IsCommand && ReadResult == ReadOk) {
        ShortcutWriter.AddItem(line, TargetDir, ProgramGroup);
        LogEvent("shortcut written: " + ShortcutWriter.LinkFileName);
        Report({RunEvent::Kind::ShortcutWritten, ShortcutWriter.LinkFileName});
        ReadLine(line, IsCommand, ReadResult);
    }
    ShortcutWriter.CycleFolderName();
}

}  // namespace orvo
