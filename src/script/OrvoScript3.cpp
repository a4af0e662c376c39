/*
 * Sets the engine up in two steps: the constructor ties it to its services and start directory,
 * and BindControls later hands it the window's controls.
 */
#include "script/OrvoScript3.h"

#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

TOrvoScript::TOrvoScript(ui::Application& app, ui::DialogFactory& dialogs)
    : ProgramDir(ProgramDirectory()), App(app), Dialogs(dialogs) {
    // Assigned here because SourceDir is declared before ProgramDir: an initialiser would read
    // ProgramDir before it is constructed.
    SourceDir = ProgramDir;
}

void TOrvoScript::BindControls(ui::Memo* openingMemo, ui::Memo* messageMemo, ui::Label* promptLabel,
                               ui::Label* titleLabel, ui::Edit* editBox, ui::Button* nextButton,
                               ui::Button* quitButton, ui::Button* moreButton, ui::Button* openingButton) {
    // Only pointers are kept, so the controls must outlive their use.
    OpeningMemo = openingMemo;
    MessageMemo = messageMemo;
    PromptLabel = promptLabel;
    TitleLabel = titleLabel;
    EditBox = editBox;
    NextButton = nextButton;
    QuitButton = quitButton;
    MoreButton = moreButton;
    OpeningButton = openingButton;
    // More... stays disabled until a command that offers a dialog enables it.
    if (MoreButton) MoreButton->SetEnabled(false);
}

}  // namespace orvo
