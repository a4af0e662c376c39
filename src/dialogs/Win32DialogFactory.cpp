#include "dialogs/Win32DialogFactory.h"

#include "dialogs/DirBox.h"

namespace orvo {

std::unique_ptr<ui::DirBoxDialog> Win32DialogFactory::CreateDirBox() { return std::make_unique<TFormDirBox>(); }

}  // namespace orvo
