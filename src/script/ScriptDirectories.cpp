// The directory commands: where the installation puts its files and where it takes them from.
// Each takes one parameter line; a command line right after it changes nothing, except after
// a silent "create directory", which cannot do without its directory.

#include "script/OrvoScript3.h"

#include "platform/Errors.h"
#include "script/MoreButtonOffer.h"

#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

// Creates TargetDir with its missing parents; a directory that is there already counts as
// created, though LastErrorText says so.
bool TOrvoScript::CreateTargetTree(int& ReadResult) {
    const bool existed = Log && sys::DirectoryExists(TargetDir);
    const std::vector<std::string> missing = MissingDirectories(TargetDir);
    CreateDirectoryTree(TargetDir, ReadResult, LastErrorText);
    ReportCreatedDirectories(missing);
    if (ReadResult == DirectoryAlreadyExists) ReadResult = ReadOk;
    if (ReadResult == ReadOk) LogEvent((existed ? "directory already there: " : "directory created: ") + TargetDir);
    return ReadResult == ReadOk;
}

// Those that are there now: a tree that failed half-way leaves its outer directories. The
// list names the innermost directory with and without its trailing backslash.
void TOrvoScript::ReportCreatedDirectories(const std::vector<std::string>& wereMissing) {
    std::string last;
    for (const std::string& directory : wereMissing) {
        if (!sys::DirectoryExists(directory) || AddBackslash(directory) == last) continue;
        last = AddBackslash(directory);
        Report({RunEvent::Kind::DirectoryCreated, last});
    }
}

bool TOrvoScript::PromptForInstallDirectory(const std::string& proposal) {
    ShowPrompt("Install directory");
    ShowEditBox(proposal, false);
    if (Unattended && DirectoryAnswer && EditBox) EditBox->SetText(*DirectoryAnswer);
    if (EditBox) EditBox->SetKeyFilter([this](ui::Edit* sender, char& key) { DirectoryKeyFilter(sender, key); });
    {
        MoreButtonOffer offer(MoreButton, [this] { ChooseDirectory(); });
        WaitForNext("&Next >>");
    }
    return !StopRequested;
}

// The directory is placed on one drive as it is created (see PlaceOnWindowsDrive), and the
// target keeps the placed path, so later commands find it whatever drive is current then.
std::string TOrvoScript::InstallDirectoryFrom(const std::string& path) {
    return AddBackslash(PlaceOnWindowsDrive(path));
}

void TOrvoScript::DoCreateDirectory(std::string& line, bool& IsCommand, int& ReadResult) {
    const bool ask = !ContainsText("-NoAsk", line);
    ReadLine(line, IsCommand, ReadResult);
    // Without a directory a silent creation would set an empty target, and later copies
    // would land in whatever directory is current: the script is wrong, so the run ends.
    if (!ask && (IsCommand || Trim(line).empty())) {
        throw ScriptError("Script error: <create directory -NoAsk> needs the directory to create on the line "
                          "after it.");
    }
    if (IsCommand) return;
    const std::string proposal = line;
    // The install directory is the root of the installation too.
    const auto createInstallDirectory = [&] {
        TargetRootDir = TargetDir;
        return CreateTargetTree(ReadResult);
    };

    if (!ask) {
        TargetDir = InstallDirectoryFrom(proposal);
        if (createInstallDirectory()) return;
        ShowCreateDirectoryFailure();
    }
    for (;;) {  // ask until the directory is there or the user quits
        if (!PromptForInstallDirectory(proposal)) return;
        const std::string typed = EditBox ? EditBox->Text() : std::string{};
        // An emptied edit box names no directory: asked again rather than installing nowhere.
        if (Trim(typed).empty()) {
            App.ShowMessage("Please enter a directory.");
            GiveUpWhenUnattended("No install directory: give one with /dir=");
            continue;
        }
        TargetDir = InstallDirectoryFrom(typed);
        if (createInstallDirectory()) return;
        ShowCreateDirectoryFailure();
        GiveUpWhenUnattended("Unable to create directory " + TargetDir);
    }
}

// An unattended run would get the same answer to the same prompt for ever: it ends instead.
void TOrvoScript::GiveUpWhenUnattended(const std::string& reason) const {
    if (Unattended) throw ScriptError(reason);
}

void TOrvoScript::ShowCreateDirectoryFailure() {
    App.ShowMessage("Unable to create directory\r" + TargetDir + "\r\rspecify another directory.");
}

void TOrvoScript::ChooseDirectory() {
    const auto dialog = Dialogs.CreateDirBox();
    dialog->AllowCreateDir = true;
    dialog->Directory = "c:\\";
    if (dialog->ShowModal() == ui::ModalResultOk && EditBox) EditBox->SetText(dialog->Directory);
}

void TOrvoScript::DoCreateSubdirectory(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand) return;
    TargetDir = TargetRootDir + AddBackslash(line);
    // A nonzero ReadResult stays: the run ends after the message.
    if (!CreateTargetTree(ReadResult)) App.ShowMessage("Unable to create directory\r" + TargetDir + "\r");
}

void TOrvoScript::DoSetTargetDirectory(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand) return;
    const std::string directory = TargetRootDir + AddBackslash(line);
    if (sys::DirectoryExists(directory)) {
        TargetDir = directory;
        return;
    }
    App.Beep(SimpleBeep);
    App.ShowMessage("Set target directory: \r" + directory + "\rdoes not exist");
}

void TOrvoScript::DoSetTargetRootDirectory(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand) return;
    if (sys::DirectoryExists(PlaceOnWindowsDrive(line))) {
        TargetRootDir = InstallDirectoryFrom(line);
        TargetDir = TargetRootDir;
        return;
    }
    App.Beep(SimpleBeep);
    App.ShowMessage("Set Target Root Directory: \r" + line + "\rdoes not exist");
}

// Always below the program's own directory, also for a parameter that looks absolute.
void TOrvoScript::DoSetSourceDirectory(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand) return;
    SourceDir = ProgramDir + AddBackslash(line);
}

}  // namespace orvo
