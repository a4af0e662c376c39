/*
 * Builds a new Win32 form on each call, passing it the factory's Application, and hands it to the
 * caller, who owns it through the engine's dialog interface.
 */
#include "dialogs/Win32DialogFactory.h"

#include "dialogs/DialogNewDisk.h"
#include "dialogs/DirBox.h"
#include "dialogs/ProgramGroupBox.h"

namespace orvo {

std::unique_ptr<ui::DirBoxDialog> Win32DialogFactory::CreateDirBox() { return std::make_unique<TFormDirBox>(app_); }

std::unique_ptr<ui::ProgramGroupBoxDialog> Win32DialogFactory::CreateProgramGroupBox() {
    return std::make_unique<TFormProgramGroupBox>(app_);
}

std::unique_ptr<ui::NextDiskDialog> Win32DialogFactory::CreateDialogNextDisk() {
    return std::make_unique<TFormDialogNextDisk>(app_);
}

}  // namespace orvo
