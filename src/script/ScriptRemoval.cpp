// The delete commands: single files, and whole directory trees. Names are taken under the
// target directory, or the Windows or system directory, unless they are absolute.

#include "script/OrvoScript3.h"

#include "platform/Errors.h"
#include "script/HourglassCursor.h"

#include "util/KeptAside.h"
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

}  // namespace

// An absolute name as it stands, a relative one under the base. Without -windir or -systemdir
// the base is the target directory; before a directory command has set it, a relative name
// would be taken from whatever directory is current (deployment tools often start installers
// in the system directory), so the script is wrong and the run ends.
std::string TOrvoScript::RemovalName(const std::string& base, const std::string& command, const std::string& line) const {
    if (IsAbsolutePath(line)) return line;
    if (base.empty()) {
        throw ScriptError("Script error: " + command + ", line " + std::to_string(LineIndex) + ": \"" + line +
                          "\" is relative to the target directory, but no directory command has set one before it.");
    }
    return base + line;
}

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
    const std::string command = ScriptLines[LineIndex - 1];
    const std::string base = RemovalBaseDirectory(line, TargetDir);
    const bool report = ContainsText("-ShowError", line);
    ReadLine(line, IsCommand, ReadResult);
    HourglassCursor hourglass(App);
    while (!IsCommand && ReadResult == ReadOk && !StopRequested) {
        const std::string name = RemovalName(base, command, line);
        App.ProcessMessages();  // repaints, and keeps Quit usable
        if (FindOrAskUser(IsPlainFile, name, report, "To be deleted file does not exist: ")) DeleteFileKept(name);
        if (StopRequested) return;
        ReadLine(line, IsCommand, ReadResult);
    }
}

// Whether the run's keeper took the file or tree aside (KeptAside.h): it is gone from its
// place, and comes back if the run is undone.
// An undo puts it back under its long name, whichever name the script gave it by.
bool TOrvoScript::MovedAside(const std::string& path) {
    KeptAside* keeper = KeptAside::OfRun();
    if (!keeper) return false;
    const std::string longPath = sys::LongPathName(path);
    const std::string keptAs = keeper->MoveAside(path, KeptAside::Why::Deleted);
    if (keptAs.empty()) return false;
    RunEvent moved{RunEvent::Kind::MovedAside, longPath};
    moved.keptAs = keptAs;
    Report(moved);
    return true;
}

// A read-only file is not kept aside: the system's delete leaves it, so the command does too,
// where keeping it would clear its attribute and delete it when the run ends.
void TOrvoScript::DeleteFileKept(const std::string& name) {
    const int attributes = sys::FileGetAttr(name);
    const bool readOnly = attributes != -1 && (static_cast<std::uint32_t>(attributes) & sys::AttributeReadOnly) != 0;
    if (!readOnly && MovedAside(name)) return LogEvent("file kept aside until the run ends: " + name);
    if (!sys::DeleteFileA(name)) return LogEvent("file could not be deleted: " + name);
    Report({RunEvent::Kind::DeletedAtOnce, name});
    LogEvent("file deleted: " + name);
}

// A tree that no scratch folder beside it can take (on a volume of its own, say) is deleted
// at once, as it always was; so is a tree with links, which deltree leaves and refuses, and a
// tree with a file another program holds, which could not go whole when the run ends: what
// can go goes, and the run ends with the error of what stays. Only a tree that went is told as
// deleted.
void TOrvoScript::DeleteTreeKept(const std::string& directory) {
    const bool keeping = KeptAside::OfRun() != nullptr;
    const char* why = TreeHoldsLinks(directory)                 ? "it holds links"
                      : keeping && TreeHoldsHeldFile(directory) ? "a file in it is held open"
                                                                : nullptr;
    if (!why && MovedAside(directory)) return LogEvent("tree kept aside until the run ends: " + directory);
    if (keeping) {
        LogEvent("tree deleted at once, " + std::string(why ? why : "no scratch folder could keep it") + ": " + directory);
    }
    DeleteTreeLogged(directory);
    Report({RunEvent::Kind::DeletedAtOnce, directory});
}

void TOrvoScript::LogRemoved(const std::string& path, bool isDirectory) {
    LogEvent((isDirectory ? "directory removed: " : "file deleted: ") + path);
}

// The log tells each file and directory removed and whether the tree went; the error of a
// tree that stayed passes on.
void TOrvoScript::DeleteTreeLogged(const std::string& directory) {
    try {
        const auto removed = [this](const std::string& path, bool isDirectory) { LogRemoved(path, isDirectory); };
        if (DeleteTree(directory, LastErrorText, removed) == 1) return LogEvent("tree deleted: " + directory);
        LogEvent("tree not removed: " + directory + " (" + LastErrorText + ")");
    } catch (const std::exception& error) {
        LogEvent("tree not removed: " + directory + " (" + error.what() + ")");
        throw;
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
    const std::string command = ScriptLines[LineIndex - 1];
    const std::string base = RemovalBaseDirectory(line, TargetDir);
    const bool report = ContainsText("-ShowError", line);
    ReadLine(line, IsCommand, ReadResult);
    while (!IsCommand && ReadResult == ReadOk && !StopRequested) {
        const std::string directory = RemovalName(base, command, line);
        RefuseProtectedTree(directory);
        if (FindOrAskUser(IsDirectory, directory, report, "To be deleted directory does not exist: ")) {
            DeleteTreeKept(directory);
        }
        if (StopRequested) return;
        ReadLine(line, IsCommand, ReadResult);
    }
}

}  // namespace orvo
