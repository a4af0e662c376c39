// "create program items": one shortcut per item line in the program group's directory.

#include "script/OrvoScript3.h"

#include "util/ShortcutWriter.h"

namespace orvo {

namespace {

// The hourglass while the shortcuts are written; the normal cursor again afterwards, also
// when an error ends the command.
class HourglassCursor {
public:
    explicit HourglassCursor(ui::Application& app) : app_(app) { app_.SetHourglass(true); }
    ~HourglassCursor() { app_.SetHourglass(false); }
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;

private:
    ui::Application& app_;
};

}  // namespace

// Without a program group no line is read: the dispatcher skips them. No window messages run
// while the items are written.
void TOrvoScript::DoCreateProgramItems(std::string& line, bool& IsCommand, int& ReadResult) {
    const HourglassCursor hourglass(App);
    if (ProgramGroup.empty()) return;
    ReadLine(line, IsCommand, ReadResult);
    while (!IsCommand && ReadResult == ReadOk) {
        ShortcutWriter.AddItem(line, TargetDir, ProgramGroup);
        ReadLine(line, IsCommand, ReadResult);
    }
    ShortcutWriter.CycleFolderName();
}

}  // namespace orvo
