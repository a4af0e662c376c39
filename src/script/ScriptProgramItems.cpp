// "create program items": one shortcut per item line in the program group's directory.

#include "script/OrvoScript3.h"

#include "script/HourglassCursor.h"

#include "platform/sys/Sys.h"
#include "util/DosStamp.h"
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
        ReportShortcut();
        ReadLine(line, IsCommand, ReadResult);
    }
    ShortcutWriter.CycleFolderName();
}

// The shortcut as written: a later change to it tells the uninstaller it is the user's now, as
// does one that stood there before.
void TOrvoScript::ReportShortcut() {
    if (!Events) return;
    sys::FoundFile found;
    const std::string& path = ShortcutWriter.LinkFileName;
    if (!sys::FindFile(path, found)) return;
    Report({RunEvent::Kind::ShortcutWritten, path, found.size, UtcDosStamp(found.lastWrite), ShortcutWriter.LinkFileStood});
}

}  // namespace orvo
