#pragma once
// TOrvo_ShellLink: writes one shortcut file per program item line into a program group,
// through the shell's shortcut object. ShortcutWriter is the program's one instance.

#include <cstdint>
#include <string>

namespace orvo {

class TOrvo_ShellLink {
public:
    TOrvo_ShellLink() { Reset(); }

    void Reset();
    // Writes the shortcut of one program item line into the group's directory. Throws
    // OleError when the shortcut object fails, RegistryError when the Programs folder is
    // not in the registry.
    void AddItem(const std::string& line, const std::string& targetDirectory, const std::string& group);
    void WriteShortcut();
    // First stage: the file with its target and description, named after the description.
    void CreateShortcutFile(const std::string& programPath, const std::string& description, const std::string& group,
                            const std::string& shellFolderName);
    // Second stage: the file loaded again and given every property.
    void SetShortcutProperties(const std::string& fileName);
    // Renames the last shortcut's folder away and back, twice, so that shells that watch
    // folder names show the new shortcuts, and tells the shell of the changed folder. The
    // folder is never left under the other name: a failed rename back is retried, and
    // then throws InOutError.
    void CycleFolderName();

    std::string LinkFolder;
    std::string LinkFileName;
    // Something stood under LinkFileName before the last item wrote its shortcut there.
    bool LinkFileStood = false;
    std::string ShellFolderName;
    std::string GroupName;
    std::string ProgramPath;
    std::string Arguments;
    std::string Description;
    std::string WorkingDirectory;
    std::string IconFile;
    std::int32_t IconIndex = 0;
    std::int32_t ShowCommand = 0;
    std::int32_t HotKey = 0;
    // The first stage's clean-up resolves the shortcut without user interface too, so that a
    // program that is not there opens no search dialog: for runs with nobody to answer it.
    // A setting of the run, kept by Reset.
    bool ResolveWithoutUi = false;

private:
    void RenameBack(const std::string& away);
};

// Lives from the program's start to its end; between commands it keeps the last item's values.
extern TOrvo_ShellLink ShortcutWriter;

}  // namespace orvo
