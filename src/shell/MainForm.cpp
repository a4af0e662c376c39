/*
 * Builds the installer's main window and takes one script run through it. Construction lays out
 * both panels, then chooses the script; a failed choice sets terminated_ and the exit code.
 * Showing or activating the window arms a timer, whose tick runs the script inside the window's
 * own message handling. Close only posts WM_CLOSE; OnCloseRequest then destroys the window when no
 * run is on, but during a run it asks the script to stop and leaves the closing to RunningScope.
 * Destruction hands exitCode_ to the message loop.
 */
#include "shell/MainForm.h"

#include "platform/win32/Colors.h"
#include "platform/win32/ErrorBox.h"
#include "script/ExitCodes.h"

namespace orvo {

namespace {

using win32::FontSpec;
namespace colors = win32::colors;

constexpr int ClientWidth = 508;
constexpr int ClientHeight = 367;
constexpr unsigned StartDelay = 300;  // ms from showing the window to starting the script

FontSpec SansSerif(int height, bool bold) { return {"MS Sans Serif", height, bold, false}; }
FontSpec Arial(int height, bool bold = false, bool italic = false) { return {"Arial", height, bold, italic}; }

// Clears a flag and, when asked for meanwhile, closes the window once the run has unwound,
// however it ends.
class RunningScope {
public:
    RunningScope(bool& running, const bool& closePending, TFormMain& form)
        : running_(running), closePending_(closePending), form_(form) {
        running_ = true;
    }
    ~RunningScope() {
        // The flag goes down first, so the WM_CLOSE posted next finds no run in OnCloseRequest and
        // destroys the window instead of deferring once more.
        running_ = false;
        if (closePending_) form_.Close();
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& running_;
    // Held by reference because the request arrives during the run, after this object was built; a
    // copy would keep the value from the start.
    const bool& closePending_;
    TFormMain& form_;
};

}  // namespace

TFormMain::TFormMain(ui::Application& app, ui::DialogFactory& dialogs,
                     const std::optional<std::string>& firstArgument)
    : Form(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, WS_POPUP | WS_CLIPCHILDREN, win32::ApplicationTitle, ClientWidth,
           ClientHeight, nullptr),
      PanelInstall(*this, {5, 5, 498, 357}, false),
      LabelTitle(PanelInstall, "Installation", {12, 16, 0, 0}),
      Memo1(PanelInstall, {8, 56, 481, 169}, false),
      Label1(PanelInstall, ".....", {9, 246, 0, 0}),
      Edit1(PanelInstall, {8, 264, 417, 24}),
      ButtonEdit(PanelInstall, &PanelInstall, "&More...", {424, 264, 65, 24}),
      ButtonScript(PanelInstall, &PanelInstall, "&Next >>", {376, 312, 113, 33}),
      ButtonAbort(PanelInstall, &PanelInstall, "&Quit", {10, 312, 65, 33}, false),
      CopyProgress(PanelInstall, Handle()),
      PanelAbout(*this, {5, 5, 500, 356}, true, false),
      Label2(PanelAbout, "Orvo-Install", {97, 16, 288, 74}),
      Label5(PanelAbout, "Orvo-Install ", {94, 14, 306, 74}),
      Label4(PanelAbout, "www.orvo.example", {154, 80, 173, 17}),
      Label3(PanelAbout, "2.7", {390, 19, 0, 0}),
      MemoTitle(PanelAbout, {15, 109, 472, 185}),
      FirstButton(PanelAbout, &PanelAbout, "&Next >>", {375, 311, 113, 33}),
      Timer1(StartDelay, [this] { Timer1Timer(); }),
      app_(app),
      dialogs_(dialogs),
      exitCode_(ExitCancelled) {
    SetBackground(colors::Olive);
    SetUpInstallPanel();
    SetUpAboutPanel();
    // exitCode_ already holds ExitCancelled here; FormCreate replaces it only when no script is
    // found.
    FormCreate(firstArgument);
}

void TFormMain::SetUpInstallPanel() {
    LabelTitle.SetColors(std::nullopt, colors::Black);
    LabelTitle.SetLabelFont(Arial(24, true));
    Memo1.SetColors(colors::Aqua, colors::Black);
    Memo1.SetFont(Arial(16));
    Memo1.AppendLine("");
    Label1.SetColors(std::nullopt, colors::Black);
    Label1.SetLabelFont(SansSerif(13, true));
    Edit1.SetColors(colors::Aqua, colors::Black);
    Edit1.SetFont(SansSerif(13, false));
    Edit1.SetReadOnly(true);
    ButtonEdit.SetFont(SansSerif(13, true));
    ButtonScript.SetFont(SansSerif(16, true));
    ButtonAbort.SetFont(SansSerif(16, true));
    ButtonAbort.SetOnClick([this] { ButtonAbortClick(); });
    CopyProgress.FileName.SetColors(std::nullopt, colors::Black);
    CopyProgress.FileName.SetFont(SansSerif(13, false));
    SetTabOrder({ButtonScript.Handle(), Edit1.Handle(), Memo1.Handle(), ButtonAbort.Handle(), ButtonEdit.Handle()});
}

void TFormMain::SetUpAboutPanel() {
    PanelAbout.SetBackground(colors::Silver);
    // The white caption, a little to the right and below, shows as the purple one's shadow.
    // The product name in Arial 64 is wider than its label: the font shrinks to fit it.
    Label2.SetColors(std::nullopt, colors::White);
    const FontSpec titleFont = Label2.SetFontFittingWidth(Arial(64, true, true));
    Label2.SetTransparent();
    Label5.SetColors(std::nullopt, colors::Purple);
    // Takes the size fitted for Label2, so that both captions match letter for letter. Label5
    // stands at (94, 14) and Label2 at (97, 16), which puts the shadow 3 pixels to the right and 2
    // down.
    Label5.SetFont(titleFont);
    Label5.SetTransparent();
    Label5.PaintAfterSiblings();
    Label4.SetColors(std::nullopt, colors::Yellow);
    Label4.SetFont(Arial(15, true, true));
    Label3.SetColors(std::nullopt, colors::Grey);
    Label3.SetLabelFont(Arial(16, true, true));
    MemoTitle.SetColors(colors::Aqua, colors::Black);
    MemoTitle.SetFont(Arial(16));
    FirstButton.SetFont(SansSerif(16, true));
    FirstButton.SetOnClick([this] { FirstButtonClick(); });
}

void TFormMain::FormCreate(const std::optional<std::string>& firstArgument) {
    Script = std::make_unique<TOrvoScript>(app_, dialogs_);
    Script->BindControls(&MemoTitle, &Memo1, &Label1, &LabelTitle, &Edit1, &ButtonScript, &ButtonAbort, &ButtonEdit,
                         &FirstButton);
    Script->ProgressView = &CopyProgress;
    // ChooseScript has told the user before it returns false, so only the outcome is recorded
    // here, for whoever reads Terminated() and ExitCode().
    if (ChooseScript(app_, firstArgument)) return;
    terminated_ = true;
    exitCode_ = ExitScriptNotFound;
}

void TFormMain::FormShow() {
    app_.ProcessMessages();
    // Tested after the messages are pumped, since handlers run by the pumping may have armed the
    // timer through FormActivate and even started the script.
    if (!scriptStarted_) Timer1.SetEnabled(true);
}

void TFormMain::FormActivate() {
    if (!scriptStarted_) Timer1.SetEnabled(true);
}

void TFormMain::Timer1Timer() {
    // Stopped before the run, which can outlast the 300 ms interval while messages are pumped.
    // scriptStarted_ is never reset, so a form runs its script at most once, whichever of FormShow
    // and FormActivate armed the timer.
    Timer1.SetEnabled(false);
    if (scriptStarted_) return;
    scriptStarted_ = true;
    // An error that leaves the load or the run passes on to the application's error box;
    // the window then stays open with the script stopped.
    try {
        RunScript();
    } catch (...) {
        // Noted before the error travels on, so that closing the window later ends the process
        // with this code. RunningScope has already cleared running_, so that close is not
        // deferred.
        exitCode_ = NoteRunError(*Script, std::current_exception());
        throw;
    }
    Close();
}

void TFormMain::RunScript() {
    RunningScope scope(running_, closePending_, *this);
    // Assigned before the scope ends, so a pending close already finds the run's result; if this
    // call throws, Timer1Timer sets the code instead.
    exitCode_ = LoadAndRunScript(*Script, app_);
}

void TFormMain::FirstButtonClick() {
    PanelAbout.SetVisible(false);
    PanelInstall.SetVisible(true);
    app_.ProcessMessages();
}

void TFormMain::ButtonAbortClick() {
    if (!app_.Confirm("Are you sure you want to abort the installation procedure?")) return;
    // During a run the posted close reaches OnCloseRequest, which sets closePending_, so the
    // window goes once the script has stopped; with no run on, it is destroyed directly.
    Script->RequestStop();
    Close();
}

void TFormMain::Close() {
    // Posted: the window is never destroyed inside one of its own handlers.
    ::PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TFormMain::OnCloseRequest() {
    if (running_) {
        // The run stops after the current command; the window closes when it has unwound.
        Script->RequestStop();
        closePending_ = true;
        return;
    }
    ::DestroyWindow(Handle());
}

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) ::PostQuitMessage(exitCode_);
    return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace orvo
