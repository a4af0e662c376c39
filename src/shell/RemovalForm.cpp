/*
 * Shows the progress of a removal that runs on the window's own thread: Begin puts up the title
 * and the window, and Removed adds a line for each path reported.
 */
#include "shell/RemovalForm.h"

#include "platform/win32/Colors.h"
#include "platform/win32/ErrorBox.h"

namespace orvo {

namespace colors = win32::colors;

TFormRemoval::TFormRemoval(ui::Application& app)
    : Form(WS_EX_APPWINDOW, WS_POPUP | WS_CLIPCHILDREN, win32::ApplicationTitle, 508, 367, nullptr),
      PanelInstall(*this, {5, 5, 498, 357}, true),
      LabelTitle(PanelInstall, "Removing", {12, 16, 480, 30}),
      Memo1(PanelInstall, {8, 56, 481, 289}, false),
      app_(app) {
    SetBackground(colors::Olive);
    LabelTitle.SetColors(std::nullopt, colors::Black);
    LabelTitle.SetLabelFont({"Arial", 24, true, false});
    Memo1.SetColors(colors::Aqua, colors::Black);
    Memo1.SetFont({"Arial", 16, false, false});
}

void TFormRemoval::Begin(const std::string& productName) {
    LabelTitle.SetCaption("Removing " + productName);
    ::ShowWindow(Handle(), SW_SHOW);
    app_.ProcessMessages();
}

void TFormRemoval::Removed(const std::string& path) {
    Memo1.AppendLine("Removed: " + path);
    // Pumped after every line because the removal's own code holds the thread between calls;
    // without it the memo would not repaint until the removal ended.
    app_.ProcessMessages();
}

}  // namespace orvo
