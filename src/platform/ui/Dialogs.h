#pragma once
// The dialogs the engine opens, created through a factory so that tests can hand the engine
// scripted dialogs while the real ones are Win32 forms. A dialog is configured through its
// public fields between creation and ShowModal, and reports through the modal result and
// those fields.

#include <memory>
#include <string>

namespace orvo::ui {

constexpr int ModalResultOk = 1;
constexpr int ModalResultCancel = 2;

// The directory selection dialog's public fields, with their defaults.
struct DirBoxFields {
    std::string Title = "Directory selection";
    std::string Title2;
    std::string Title3 = "Double-click a directory to select it";
    std::string Directory;  // the start directory; after OK the chosen one, with a trailing backslash
    bool AllowCreateDir = false;
};

// The directory selection dialog: a drive box and a directory list.
class DirBoxDialog : public DirBoxFields {
public:
    virtual ~DirBoxDialog() = default;
    virtual int ShowModal() = 0;
};

// The program group selection dialog's public fields, with their values after creation.
struct ProgramGroupBoxFields {
    bool AllowCreateGroup = false;  // enables its Create group button when shown
    // The result: the selected group after OK, "<selected not found>" after OK with nothing
    // selected, empty after Cancel; "<only initialized>" when it was closed otherwise.
    std::string SelectedGroup = "<only initialized>";
};

// The program group selection dialog: the sorted list of the Start menu's program groups.
class ProgramGroupBoxDialog : public ProgramGroupBoxFields {
public:
    virtual ~ProgramGroupBoxDialog() = default;
    virtual int ShowModal() = 0;
};

// The next-disk dialog's public fields.
struct NextDiskFields {
    std::string Location;    // in: the source directory; out: the one to use (changed through Change)
    std::string NeededFile;  // the needed file's name as the script writes it
};

// The next-disk dialog: asks for the disk or the directory that holds a needed file.
class NextDiskDialog : public NextDiskFields {
public:
    virtual ~NextDiskDialog() = default;
    virtual int ShowModal() = 0;
};

class DialogFactory {
public:
    virtual ~DialogFactory() = default;
    virtual std::unique_ptr<DirBoxDialog> CreateDirBox() = 0;
    virtual std::unique_ptr<ProgramGroupBoxDialog> CreateProgramGroupBox() = 0;
    virtual std::unique_ptr<NextDiskDialog> CreateDialogNextDisk() = 0;
};

}  // namespace orvo::ui
