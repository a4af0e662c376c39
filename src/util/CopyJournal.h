#pragma once
// The list of new files a "copy files" command writes straight under their names in one target
// directory, kept in that directory's scratch folder.
//
// A file that did not exist is written under its own name, without a temporary file and a
// move (under Wine each lookup of a name that is not there reads the whole directory, and a
// move makes two). Its name goes into the journal before the file is created, and is marked
// settled once the file is whole or removed again. A run killed in between leaves the journal
// behind; the next copy into that directory removes every file it names unsettled, so that the
// copy makes them anew. A file that stood there before is never written this way.
//
// A run also keeps aside, in a scratch folder of their directory, the files it replaces and the
// files and trees it deletes, until it ends (KeptAside.h); the journal names each one before it
// moves (a replaced file with the size and time of the file that takes its place), and again once
// it went back or for good. A run killed meanwhile leaves them named: the next copy into that
// directory puts each one back where nothing stands or the killed run's own file does, so that
// none of the user's files is lost, neither one kept nor one saved there since the kill.
//
// The journal is started when its scratch folder is made, and its first line is a signature:
// a folder of the scratch folder's name that holds no journal with that line is someone
// else's (the user's, or a product's), and nothing in it is ever read as a journal or removed.

#include "platform/sys/Sys.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace orvo {

// The file a run put in the place of one it kept aside, as it left it there: its size and its
// last-write stamp in UTC (DosStamp.h); a stamp of 0 tells of none (the run deleted the entry).
struct LeftInPlace {
    std::uint64_t size = 0;
    std::uint32_t stamp = 0;
};

class CopyJournal {
public:
    // The journal's name in a scratch folder: as short as the temporary names there, so that
    // it fits wherever they fit, and never one of them.
    static constexpr const char* FileName = "~new";
    // Its first line: a "~new" file that begins otherwise is not ours.
    static constexpr std::string_view Signature = "Orvo-Install copy journal, version 1\n";

    // Starts a journal in the scratch folder (ending in a backslash), its signature written;
    // null when it cannot be written there.
    static std::unique_ptr<CopyJournal> Start(const std::string& scratchFolder);
    // What a killed run's journal in a scratch folder was repaired to.
    enum class Repair {
        NotOurs,      // no journal of ours: the folder is left alone
        Done,         // the unsettled files are gone, and what was kept aside is back
        KeptStill,    // something kept aside could not go back: the folder and journal stay
    };
    // Removes the files in directory that the journal a killed run left there names unsettled,
    // and puts back into directory what it names kept aside in the folder: into an empty place,
    // or over the very file the run left there. Anything else there (a file the user saved since)
    // stays, and what waited for it goes, as the run would have let it go. So does what waited
    // for leaving, a name (in directory) whose file goes anyway: the uninstaller removing itself.
    // A journal that cannot be read (a run still holds it) is no killed run's.
    static Repair RepairAfterKill(const std::string& directory, const std::string& scratchFolder,
                                  const std::string& leaving = {});

    explicit CopyJournal(std::unique_ptr<sys::FileWriter> file) : file_(std::move(file)) {}
    // Writes the marks not yet written.
    ~CopyJournal();
    CopyJournal(const CopyJournal&) = delete;
    CopyJournal& operator=(const CopyJournal&) = delete;

    // The file name is about to be created; false when the journal cannot tell it.
    bool Starting(const std::string& name);
    // The file is whole, or gone again, or stood there already (it was not created); written at
    // once, so that a killed run's repair never removes it.
    void Settled(const std::string& name);
    // Every file it named is settled: the journal has nothing left to tell a later run.
    bool AllSettled() const { return unsettled_.empty(); }

    // The directory's entry name is about to move aside into this folder as keptName (or to get
    // a second name there, staying in its place until a copy replaces it), and left to take its
    // place; false when the journal cannot tell it (it is then not kept). Written at once, so
    // that a run killed at any later moment, its undo too, leaves it named for the repair.
    bool KeptAside(const std::string& keptName, const std::string& name, const LeftInPlace& left = {});
    // What waited as keptName went back or for good: a killed run's repair finds it gone or
    // over what the run left, so the mark goes out with the next write.
    void Released(const std::string& keptName);

private:
    static std::string KeptLines(const std::string& keptName, const std::string& name, const LeftInPlace& left);

    std::unique_ptr<sys::FileWriter> file_;
    std::multiset<std::string> unsettled_;
    std::string marks_;  // released marks not yet written
};

}  // namespace orvo
