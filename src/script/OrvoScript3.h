#pragma once
// TOrvoScript: the script interpreter. It holds the loaded script and the read position, the
// installation state the commands share, the flags through which waits and stops are
// signalled, and the control roles of the main window that the commands drive.

#include "platform/sys/Sys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "script/EventLog.h"
#include "script/RunEvents.h"
#include "script/UninstallerMaker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo {

struct CopyOutcome;
struct OpenOutcome;
class CopyCommand;
class CopyTargets;

// ReadResult values: 0 go on, 1 end of the script, 99 "end"; any other nonzero value is a
// command's failure code.
constexpr int ReadOk = 0;
constexpr int ReadEndOfScript = 1;
constexpr int ReadEndCommand = 99;

// The argument of App.Beep for the system's simple beep (MessageBeep(-1)).
constexpr std::uint32_t SimpleBeep = 0xFFFFFFFF;

class TOrvoScript {
public:
    // Create: the engine with its defaults; no controls bound yet. The application services
    // and the dialog factory are the engine's way to the user; they outlive it.
    TOrvoScript(ui::Application& app, ui::DialogFactory& dialogs);
    TOrvoScript(const TOrvoScript&) = delete;
    TOrvoScript& operator=(const TOrvoScript&) = delete;

    void BindControls(ui::Memo* openingMemo, ui::Memo* messageMemo, ui::Label* promptLabel,
                      ui::Label* titleLabel, ui::Edit* editBox, ui::Button* nextButton,
                      ui::Button* quitButton, ui::Button* moreButton, ui::Button* openingButton);

    // Reader (ScriptReader.cpp).
    int LoadScript(const std::string& fileName, std::string& errorText);
    void CloseScript();
    void ReadLine(std::string& line, bool& IsCommand, int& ReadResult);
    std::string GetField(int n, const std::string& line) const;
    void SkipParameterLines(std::string& line, bool& IsCommand, int& ReadResult);

    // Dispatcher and run loop (ScriptDispatch.cpp).
    int Run(std::string& abortText);
    void Dispatch(std::string& line, int& ReadResult);
    void RequestStop();

    // A command handler; the three variables are shared with Dispatch.
    using Handler = void (TOrvoScript::*)(std::string& line, bool& IsCommand, int& ReadResult);
    void DoEnd(std::string& line, bool& IsCommand, int& ReadResult);
    void DoRemark(std::string& line, bool& IsCommand, int& ReadResult);

    // Messages and waits (ScriptMessages.cpp). WaitForNext returns when Next was clicked or a
    // stop was requested; an empty caption keeps the button's caption.
    void WaitForNext(const std::string& caption);
    void NextClickHook();
    void OpeningClickHook();
    void AddMessageLine(ui::Memo& memo, const std::string& line);
    void DoSetMessage(std::string& line, bool& IsCommand, int& ReadResult);
    void DoWaitMessage(std::string& line, bool& IsCommand, int& ReadResult);
    void DoWaitOpeningText(std::string& line, bool& IsCommand, int& ReadResult);
    void DoWaitButton(std::string& line, bool& IsCommand, int& ReadResult);
    void DoSleep(std::string& line, bool& IsCommand, int& ReadResult);

    // Prompt, edit box and visibility (ScriptPrompts.cpp).
    void ShowPrompt(const std::string& text);
    void ShowEditBox(const std::string& text, bool readOnly);
    void DoSetLabel(std::string& line, bool& IsCommand, int& ReadResult);
    void DoSetTitle(std::string& line, bool& IsCommand, int& ReadResult);
    void DoSetEditBox(std::string& line, bool& IsCommand, int& ReadResult);
    void DoReadOnlyEditBox(std::string& line, bool& IsCommand, int& ReadResult);
    void DoHideEditBox(std::string& line, bool& IsCommand, int& ReadResult);
    void DoHideLabel(std::string& line, bool& IsCommand, int& ReadResult);
    void DoHideTitle(std::string& line, bool& IsCommand, int& ReadResult);
    void DoHideQuitButton(std::string& line, bool& IsCommand, int& ReadResult);
    void DoHideButton(std::string& line, bool& IsCommand, int& ReadResult);
    void DoShowQuitButton(std::string& line, bool& IsCommand, int& ReadResult);

    // Key filters of the edit box (KeyFilters.cpp), with the ui::KeyFilter shape: a refused
    // character becomes code 0 and beeps.
    void DirectoryKeyFilter(ui::Edit* sender, char& key);
    void GroupNameKeyFilter(ui::Edit* sender, char& key);

    // Directory commands (ScriptDirectories.cpp). ChooseDirectory is More...'s click handler
    // while "create directory" asks for the install directory.
    void DoCreateDirectory(std::string& line, bool& IsCommand, int& ReadResult);
    void DoCreateSubdirectory(std::string& line, bool& IsCommand, int& ReadResult);
    void DoSetTargetDirectory(std::string& line, bool& IsCommand, int& ReadResult);
    void DoSetTargetRootDirectory(std::string& line, bool& IsCommand, int& ReadResult);
    void DoSetSourceDirectory(std::string& line, bool& IsCommand, int& ReadResult);
    void ChooseDirectory();

    // "copy files" (ScriptCopyFiles.cpp).
    void DoCopyFiles(std::string& line, bool& IsCommand, int& ReadResult);

    // Program groups and items (ScriptProgramGroups.cpp, ScriptProgramItems.cpp).
    // ChooseProgramGroup is More...'s click handler while "create program group" asks.
    void DoCreateProgramGroup(std::string& line, bool& IsCommand, int& ReadResult);
    void DoCreateProgramItems(std::string& line, bool& IsCommand, int& ReadResult);
    void ChooseProgramGroup();

    // Deleting files and directory trees (ScriptRemoval.cpp).
    void DoDeleteFiles(std::string& line, bool& IsCommand, int& ReadResult);
    void DoDeltree(std::string& line, bool& IsCommand, int& ReadResult);

    // "create uninstaller" (ScriptUninstaller.cpp).
    void DoCreateUninstaller(std::string& line, bool& IsCommand, int& ReadResult);

    // Opening documents and running programs (ScriptLaunch.cpp).
    void DoOpenFile(std::string& line, bool& IsCommand, int& ReadResult);
    void DoRun(std::string& line, bool& IsCommand, int& ReadResult);

    // Runs for administrators and distributors, set before the run. Unattended: no window
    // and nobody to answer; every wait goes on at once and the prompts take their answer.
    bool Unattended = false;
    std::optional<std::string> DirectoryAnswer;  // what an unattended "create directory" enters
    std::optional<std::string> GroupAnswer;      // what an unattended "create program group" enters
    EventLog* Log = nullptr;                     // the install log, or null
    void LogEvent(const std::string& event);
    // A file or directory a delete removed, as the log tells it.
    void LogRemoved(const std::string& path, bool isDirectory);
    RunEventListener* Events = nullptr;          // told what the run creates, or null
    void Report(const RunEvent& event);
    UninstallerMaker* Uninstaller = nullptr;     // what "create uninstaller" asks, or null
    std::vector<std::string> DiskLocations;      // where an unattended run looks for a file it cannot copy
    // The user cancelled the installation in a dialog (the Quit button sets StopRequested).
    bool Cancelled = false;
    // An unattended run found no location that let it copy a file.
    bool CopyGaveUp = false;
    // The process's exit code for a run that returned this ReadResult (ExitCodes.h).
    int ExitCodeAfterRun(int ReadResult) const;

    std::unique_ptr<sys::InputFile> ScriptFile;  // open only while LoadScript runs
    std::string ProgramGroup;
    std::string SourceDir;
    std::string ProgramDir;
    std::string TargetDir;
    std::string TargetRootDir;
    std::string LastErrorText;
    bool WaitingForNext = false;
    bool WaitingForOpening = false;
    ui::Button* NextButton = nullptr;
    ui::Button* QuitButton = nullptr;
    ui::Button* MoreButton = nullptr;
    ui::Button* OpeningButton = nullptr;
    ui::Label* PromptLabel = nullptr;
    ui::Label* TitleLabel = nullptr;
    ui::Edit* EditBox = nullptr;
    ui::Memo* OpeningMemo = nullptr;
    ui::Memo* MessageMemo = nullptr;
    // Shows how far "copy files" has come; unbound (null) in a run without a window.
    ui::CopyProgressView* ProgressView = nullptr;
    bool StopRequested = false;
    std::vector<std::string> ScriptLines;
    std::size_t LineIndex = 0;
    std::size_t CommandIndex = 0;  // the line of the command dispatched last (0-based)
    // A run that ends early keeps what it did instead of undoing it unasked (/keep).
    bool KeepWhenEndedEarly = false;
    char FieldSeparator = ',';

private:
    void SpinWait(bool& flag);
    void FillMemo(ui::Memo* memo, std::string& line, bool& IsCommand, int& ReadResult);
    void ShowOpeningPanel();
    void FilterKey(ui::Edit* sender, char& key, bool acceptBackslash);

    static std::string InstallDirectoryFrom(const std::string& path);
    bool CreateTargetTree(int& ReadResult);
    void ReportCreatedDirectories(const std::vector<std::string>& wereMissing);
    bool PromptForInstallDirectory(const std::string& proposal);
    void ShowCreateDirectoryFailure();
    void GiveUpWhenUnattended(const std::string& reason) const;

    std::string RemovalName(const std::string& base, const std::string& command, const std::string& line) const;
    void DeleteTreeLogged(const std::string& directory);
    bool MovedAside(const std::string& path);
    void DeleteFileKept(const std::string& name);
    void DeleteTreeKept(const std::string& directory);
    using ExistenceTest = bool (*)(const std::string& name);
    bool FindOrAskUser(ExistenceTest exists, const std::string& name, bool report, const std::string& missingText);
    void RefuseProtectedTree(const std::string& directory);

    void LogOpened(const std::string& name, const OpenOutcome& outcome);
    bool AskForProgramGroup(const std::string& proposal);
    std::string EditBoxText() const;
    bool choosingProgramGroup_ = false;  // ChooseProgramGroup runs: a second click is ignored

    std::string CopyTargetBase(const std::string& commandLine) const;
    bool CopyWithRetries(const std::string& sourceName, const std::string& target, int& ReadResult,
                         CopyCommand& command);
    std::uint64_t BytesToCopy(const std::string& base, CopyTargets& targets) const;
    bool AskForNextDisk(const std::string& sourceName);
    void LogNextDiskAnswer(bool retry, const std::string& location);
    bool TakeNextDiskLocation(const std::string& sourceName, std::size_t& next);
    void FindMissingSourceOnDisks(const std::string& sourceName, std::size_t& next);
    bool MoveToDiskHolding(const std::string& sourceName, std::size_t& next);
    void LogCopy(const std::string& source, const std::string& target, const CopyOutcome& outcome);
    void ReportCopy(const std::string& target, const CopyOutcome& outcome);
    void ReportShortcut();

    ui::Application& App;
    ui::DialogFactory& Dialogs;
};

}  // namespace orvo
