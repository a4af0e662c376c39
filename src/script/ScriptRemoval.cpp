// The delete commands: single files, and whole directory trees. Names are taken under the
// target directory, or the Windows or system directory, unless they are absolute.

#include "script/OrvoScript3.h"

#include "platform/Errors.h"
#include "script/HourglassCursor.h"

#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"
#include "util/ProtectedFolders.h"

namespace orvo {

namespace {

// "-windir" wins over "-systemdir". Under a 32-bit exe on 64-bit Windows (and Wine) the
// system directory's files are those of SysWOW64: the system redirects the 32-bit process.
std::string RemovalBaseDirectory(const std::string& commandLine, const std::string& targetDir) {
    if (ContainsText("-windir", commandLine)) return WindowsDirectory();
    if (ContainsText("-systemdir", commandLine)) return SystemDirectory();
    return targetDir;
}

std::string NameUnder(const std::string& base, const std::string& line) { return IsAbsolutePath(line) ? line : base + line; }

}  // namespace

// True when the entry exists. When it does not and missing names are reported, the user
// chooses: Retry tests again, Abort stops the script, Ignore (or closing the box) goes on.
bool TOrvoScript::FindOrAskUser(ExistenceTest exists, const std::string& name, bool report,
                                const std::string& missingText) {
    while (!exists(name)) {
        if (!report) {
            LogEvent("not there, passed over: " + name);
            return false;
        }
        App.Beep(SimpleBeep);
        const ui::ErrorAnswer answer = App.AbortRetryIgnore(missingText + "\r" + name + "\r");
        if (answer == ui::ErrorAnswer::Abort) StopRequested = true;
        if (answer != ui::ErrorAnswer::Retry) return false;
    }
    return true;
}

// A file that cannot be deleted (read-only, in use) stays without a message.
void TOrvoScript::DoDeleteFiles(std::string& line, bool& IsCommand, int& ReadResult) {
    const std::string base = RemovalBaseDirectory(line, TargetDir);
    const bool report = ContainsText("-ShowError", line);
    ReadLine(line, IsCommand, ReadResult);
    HourglassCursor hourglass(App);
    while (!IsCommand && ReadResult == ReadOk && !StopRequested) {
        const std::string name = NameUnder(base, line);
        App.ProcessMessages();  // repaints, and keeps Quit usable
        if (FindOrAskUser(IsPlainFile, name, report, "To be deleted file does not exist: ")) {
            LogEvent((sys::DeleteFileA(name) ? "file deleted: " : "file could not be deleted: ") + name);
        }
        if (StopRequested) return;
        ReadLine(line, IsCommand, ReadResult);
    }
}

// A drive root, a folder of the system or the user, or a parent of one is refused as a tree
// that cannot be removed, whether or not the name finds it: a typing slip in a script or a
// prompt must never wipe a drive.
void TOrvoScript::RefuseProtectedTree(const std::string& directory) {
    if (!IsProtectedFolder(directory)) return;
    LogEvent("tree refused, it holds the system's or the user's folders: " + directory);
    throw InOutError(InOutErrorMessage(ErrorAccessDenied), ErrorAccessDenied);
}

// A tree that cannot be removed completely raises the input/output error, which ends the run.
void TOrvoScript::DoDeltree(std::string& line, bool& IsCommand, int& ReadResult) {
    const std::string base = RemovalBaseDirectory(line, TargetDir);
    const bool report = ContainsText("-ShowError", line);
    ReadLine(line, IsCommand, ReadResult);
    while (!IsCommand && ReadResult == ReadOk && !StopRequested) {
        const std::string directory = NameUnder(base, line);
        RefuseProtectedTree(directory);
        if (FindOrAskUser(IsDirectory, directory, report, "To be deleted directory does not exist: ")) {
            DeleteTree(directory, LastErrorText);
            LogEvent("tree deleted: " + directory);
        }
        if (StopRequested) return;
        ReadLine(line, IsCommand, ReadResult);
    }
}

}  // namespace orvo
