#pragma once
// TFormMain: the installer's borderless main window. The about panel is in front at start;
// the install panel holds the controls the script drives. The window owns the engine, starts
// the run from its timer shortly after it is shown, and closes when the run is over.

#include "platform/ui/Dialogs.h"
#include "platform/win32/Button.h"
#include "platform/win32/Edit.h"
#include "platform/win32/Form.h"
#include "platform/win32/Label.h"
#include "platform/win32/Memo.h"
#include "platform/win32/Panel.h"
#include "platform/win32/Timer.h"
#include "script/OrvoScript3.h"
#include "shell/CopyProgressPanel.h"
#include "shell/ScriptRun.h"

#include <memory>
#include <optional>
#include <string>

namespace orvo {

class TFormMain : public win32::Form {
public:
    TFormMain(ui::Application& app, ui::DialogFactory& dialogs, const std::optional<std::string>& firstArgument);

    // FormCreate told the program to end (no script file found).
    bool Terminated() const { return terminated_; }
    // True while the script runs, from the timer's tick until Run returns.
    bool Running() const { return running_; }
    // Asks the window to close; during a run it closes once the run has unwound.
    void Close();
    // The exit code of the run (ExitCodes.h): how it ended; cancelled until it has ended.
    int ExitCode() const { return exitCode_; }

    std::unique_ptr<TOrvoScript> Script;

    win32::Panel PanelInstall;
    win32::Label LabelTitle;
    win32::Memo Memo1;
    win32::Label Label1;
    win32::Edit Edit1;
    win32::Button ButtonEdit;
    win32::Button ButtonScript;
    win32::Button ButtonAbort;
    CopyProgressPanel CopyProgress;

    win32::Panel PanelAbout;
    win32::Label Label2;
    win32::Label Label5;
    win32::Label Label4;
    win32::Label Label3;
    win32::Memo MemoTitle;
    win32::Button FirstButton;

    win32::Timer Timer1;

private:
    void FormCreate(const std::optional<std::string>& firstArgument);
    void FormShow();
    void FormActivate();
    void Timer1Timer();
    void FirstButtonClick();
    void ButtonAbortClick();

    void SetUpInstallPanel();
    void SetUpAboutPanel();
    void RunScript();
    void OnShow() override { FormShow(); }
    void OnFirstActivate() override { FormActivate(); }
    void OnCloseRequest() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    ui::Application& app_;
    ui::DialogFactory& dialogs_;
    bool terminated_ = false;
    bool scriptStarted_ = false;
    bool running_ = false;
    bool closePending_ = false;
    int exitCode_;
};

}  // namespace orvo
