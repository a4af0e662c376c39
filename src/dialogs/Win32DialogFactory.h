#pragma once
// The dialogs the engine opens, as the Win32 forms of this folder.

#include "platform/ui/Dialogs.h"

namespace orvo {

class Win32DialogFactory : public ui::DialogFactory {
public:
    std::unique_ptr<ui::DirBoxDialog> CreateDirBox() override;
    std::unique_ptr<ui::ProgramGroupBoxDialog> CreateProgramGroupBox() override;
    std::unique_ptr<ui::NextDiskDialog> CreateDialogNextDisk() override;
};

}  // namespace orvo
