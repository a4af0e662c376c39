// The commands that drive the install panel's title, prompt label, edit box and buttons, and
// the prompt and edit box that the directory and program group commands put on screen.
// Captions, texts, visibility and the read-only state persist from command to command.

#include "script/OrvoScript3.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {

void Hide(ui::Control* control) {
    if (control) control->SetVisible(false);
}

}  // namespace

void TOrvoScript::ShowPrompt(const std::string& text) {
    if (!PromptLabel) return;
    PromptLabel->SetCaption(text);
    PromptLabel->SetVisible(true);
}

// Shows the edit box with More... beside it; whether More... is enabled stays as it is.
void TOrvoScript::ShowEditBox(const std::string& text, bool readOnly) {
    if (!EditBox) return;
    EditBox->SetText(text);
    EditBox->SetVisible(true);
    EditBox->SetReadOnly(readOnly);
    if (MoreButton) MoreButton->SetVisible(true);
}

// At the end of the script the line is empty, and the label is shown empty.
void TOrvoScript::DoSetLabel(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (!IsCommand) ShowPrompt(line);
}

void TOrvoScript::DoSetTitle(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand || !TitleLabel) return;
    TitleLabel->SetCaption(line);
    TitleLabel->SetVisible(true);
}

// Removes the key filter that a directory or group prompt left, then shows the text editable.
void TOrvoScript::DoSetEditBox(std::string& line, bool& IsCommand, int& ReadResult) {
    if (EditBox) EditBox->SetKeyFilter({});
    ReadLine(line, IsCommand, ReadResult);
    if (!IsCommand && !line.empty()) ShowEditBox(line, false);
}

// "true" in any case locks the edit box, any other word unlocks it; its visibility stays.
void TOrvoScript::DoReadOnlyEditBox(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand || ReadResult != ReadOk || !EditBox) return;
    EditBox->SetReadOnly(SameText(Trim(line), "true"));
}

void TOrvoScript::DoHideEditBox(std::string&, bool&, int&) {
    Hide(EditBox);
    Hide(MoreButton);
    App.ProcessMessages();
}

void TOrvoScript::DoHideLabel(std::string&, bool&, int&) {
    Hide(PromptLabel);
    App.ProcessMessages();
}

void TOrvoScript::DoHideTitle(std::string&, bool&, int&) {
    Hide(TitleLabel);
    App.ProcessMessages();
}

// The next wait for Next shows the button again.
void TOrvoScript::DoHideButton(std::string&, bool&, int&) {
    Hide(NextButton);
    App.ProcessMessages();
}

void TOrvoScript::DoHideQuitButton(std::string&, bool&, int&) { Hide(QuitButton); }

void TOrvoScript::DoShowQuitButton(std::string&, bool&, int&) {
    if (QuitButton) QuitButton->SetVisible(true);
}

}  // namespace orvo
