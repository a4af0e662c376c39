#pragma once
// TOrvoScript: the script interpreter. It holds the loaded script and the read position, the
// installation state the commands share, the flags through which waits and stops are
// signalled, and the control roles of the main window that the commands drive.

#include "platform/sys/Sys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo {

// ReadResult values: 0 go on, 1 end of the script, 99 "end"; any other nonzero value is a
// command's failure code.
constexpr int ReadOk = 0;
constexpr int ReadEndOfScript = 1;
constexpr int ReadEndCommand = 99;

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

    // Dispatcher and run loop (ScriptDispatch.cpp).
    int Run(std::string& abortText);
    void Dispatch(std::string& line, int& ReadResult);
    void RequestStop();

    // A command handler; the three variables are shared with Dispatch.
    using Handler = void (TOrvoScript::*)(std::string& line, bool& IsCommand, int& ReadResult);
    void DoEnd(std::string& line, bool& IsCommand, int& ReadResult);
    void DoRemark(std::string& line, bool& IsCommand, int& ReadResult);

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
    bool StopRequested = false;
    std::vector<std::string> ScriptLines;
    std::size_t LineIndex = 0;
    char FieldSeparator = ',';

private:
    ui::Application& App;
    ui::DialogFactory& Dialogs;
};

}  // namespace orvo
