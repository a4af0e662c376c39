#include "util/ShortcutWriter.h"

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "shellgroups/OrvoUtil2.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"
#include "util/ProgramItemLine.h"

#include <memory>
#include <vector>

namespace orvo {

TOrvo_ShellLink ShortcutWriter;

namespace {

constexpr std::uint32_t ResolveNoUi = 1;             // SLR_NO_UI
constexpr std::uint32_t ResolveUpdate = 4;           // SLR_UPDATE
constexpr std::uint32_t ResolveQuietlyAnyMatch = 7;  // SLR_NO_UI | SLR_ANY_MATCH | SLR_UPDATE
constexpr std::uint32_t ReadDenyWrite = 0x20;        // STGM_READ | STGM_SHARE_DENY_WRITE
constexpr int RenameBackAttempts = 5;
constexpr unsigned RenameBackPause = 100;  // ms; a shell may still look at the renamed folder

// The code as eight lower-case hexadecimal digits, without printf's formatting machinery in
// the exe.
std::string EightHexDigits(std::uint32_t code) {
    std::string digits(8, '0');
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, code >>= 4) *it = "0123456789abcdef"[code & 0xF];
    return digits;
}

// A call that must succeed: a failure result becomes an OleError with the system's text for
// it, or "OLE error" and the result in hexadecimal.
void OleCheck(std::int32_t result) {
    if (result >= 0) return;
    const auto code = static_cast<std::uint32_t>(result);
    std::string message = sys::SystemErrorDescription(code);
    if (message.empty()) message = "OLE error " + EightHexDigits(code);
    throw OleError(message, result);
}

// The shortcut object of one stage with its IPersistFile interface.
std::unique_ptr<sys::ShellLinkObject> CreateShellLink() {
    std::int32_t result = 0;
    auto link = sys::ShellLinkObject::Create(result);
    OleCheck(result);
    return link;
}

// The first stage's clean-up, also when it raised: IPersistFile released, the object told to
// update itself, then released.
class FirstStageCleanUp {
public:
    FirstStageCleanUp(sys::ShellLinkObject& link, bool withoutUi) : link_(link), withoutUi_(withoutUi) {}
    ~FirstStageCleanUp() {
        link_.ReleasePersistFile();
        link_.Resolve(withoutUi_ ? ResolveUpdate | ResolveNoUi : ResolveUpdate);
    }
    FirstStageCleanUp(const FirstStageCleanUp&) = delete;
    FirstStageCleanUp& operator=(const FirstStageCleanUp&) = delete;

private:
    sys::ShellLinkObject& link_;
    bool withoutUi_;
};

}  // namespace

void TOrvo_ShellLink::Reset() {
    LinkFolder.clear();
    LinkFileName.clear();
    LinkFileStood = false;
    ShellFolderName = "Programs";
    GroupName.clear();
    ProgramPath.clear();
    Arguments.clear();
    Description.clear();
    WorkingDirectory.clear();
    IconFile.clear();
    IconIndex = 0;
    ShowCommand = 0;
    HotKey = 0;
}

void TOrvo_ShellLink::AddItem(const std::string& line, const std::string& targetDirectory, const std::string& group) {
    Reset();
    GroupName = group;
    const std::vector<std::string> fields = SplitItemFields(line);
    if (!fields.empty()) {
        std::vector<std::string> parts;
        SplitProgramAndArguments(fields[0], parts);
        if (!parts.empty()) {
            // Always below the target directory, also a quoted path that looks absolute.
            ProgramPath = parts[0];
            if (!ProgramPath.empty()) ProgramPath = AddBackslash(targetDirectory) + ProgramPath;
        }
        if (parts.size() > 1) Arguments = parts[1];
    }
    if (fields.size() > 1) Description = fields[1];
    WorkingDirectory = targetDirectory;
    WriteShortcut();
}

void TOrvo_ShellLink::WriteShortcut() {
    CreateShortcutFile(ProgramPath, Description, GroupName, ShellFolderName);
    SetShortcutProperties(LinkFileName);
}

void TOrvo_ShellLink::CreateShortcutFile(const std::string& programPath, const std::string& description,
                                         const std::string& group, const std::string& shellFolderName) {
    const auto link = CreateShellLink();
    const FirstStageCleanUp cleanUp(*link, ResolveWithoutUi);
    OleCheck(link->QueryPersistFile());
    OleCheck(link->SetPath(programPath));
    if (!Trim(description).empty()) OleCheck(link->SetDescription(description));
    LinkFolder = ShellFolder(shellFolderName);
    if (!Trim(group).empty()) LinkFolder += "\\" + group;
    LinkFileName = LinkFolder + "\\" + ShortcutFileName(description);
    LinkFileStood = sys::FileGetAttr(LinkFileName) != -1;
    // A failed save shows when the second stage loads the file.
    link->Save(LinkFileName, true);
}

void TOrvo_ShellLink::SetShortcutProperties(const std::string& fileName) {
    const auto link = CreateShellLink();
    OleCheck(link->QueryPersistFile());
    OleCheck(link->Load(fileName, ReadDenyWrite));
    OleCheck(link->Resolve(ResolveQuietlyAnyMatch));
    OleCheck(link->SetPath(ProgramPath));
    OleCheck(link->SetArguments(Arguments));
    OleCheck(link->SetDescription(Description));
    OleCheck(link->SetWorkingDirectory(WorkingDirectory));
    OleCheck(link->SetIconLocation(IconFile, IconIndex));
    OleCheck(link->SetShowCmd(ShowCommand));
    OleCheck(link->SetHotkey(static_cast<std::uint16_t>(HotKey & 0xFFFF)));
    link->Save(fileName, true);
}

void TOrvo_ShellLink::CycleFolderName() {
    if (LinkFolder.empty()) return;
    const std::string away = LinkFolder + "_X";
    for (int round = 0; round < 2; ++round) {
        // A folder that cannot be renamed away (say, "_X" exists) stays as it is.
        if (sys::RenameFile(LinkFolder, away) == 0) RenameBack(away);
    }
    sys::NotifyDirectoryChanged(LinkFolder);
}

void TOrvo_ShellLink::RenameBack(const std::string& away) {
    std::uint32_t error = 0;
    for (int attempt = 1; attempt <= RenameBackAttempts; ++attempt) {
        error = sys::RenameFile(away, LinkFolder);
        if (error == 0) return;
        sys::Pause(RenameBackPause);
    }
    throw InOutError("Unable to rename the program group folder\r" + away + "\rback to\r" + LinkFolder + "\r" +
                         sys::SystemErrorMessage(error),
                     error);
}

}  // namespace orvo
