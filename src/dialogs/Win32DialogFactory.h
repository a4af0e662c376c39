#pragma once
// The dialogs the engine opens, as the Win32 forms of this folder.

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace orvo {

class Win32DialogFactory : public ui::DialogFactory {
public:
    // The dialogs speak to the user through app, as the engine does.
    explicit Win32DialogFactory(ui::Application& app) : app_(app) {}

    std::unique_ptr<ui::DirBoxDialog> CreateDirBox() override;
    std::unique_ptr<ui::ProgramGroupBoxDialog> CreateProgramGroupBox() override;
    std::unique_ptr<ui::NextDiskDialog> CreateDialogNextDisk() override;

private:
    ui::Application& app_;
};

}  // namespace orvo
