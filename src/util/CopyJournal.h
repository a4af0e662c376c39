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
// The journal is started when its scratch folder is made, and its first line is a signature:
// a folder of the scratch folder's name that holds no journal with that line is someone
// else's (the user's, or a product's), and nothing in it is ever read as a journal or removed.

#include "platform/sys/Sys.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace orvo {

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
    // Whether the folder holds a journal of ours; if so, removes the files in directory that
    // the journal a killed run left there names unsettled. A folder without one is left alone.
    static bool RemoveUnsettled(const std::string& directory, const std::string& scratchFolder);

    explicit CopyJournal(std::unique_ptr<sys::FileWriter> file) : file_(std::move(file)) {}
    // Writes the marks not yet written.
    ~CopyJournal();
    CopyJournal(const CopyJournal&) = delete;
    CopyJournal& operator=(const CopyJournal&) = delete;

    // The file name is about to be created; false when the journal cannot tell it.
    bool Starting(const std::string& name);
    // The file is whole, or gone again. The mark goes out with the next name started (one
    // write a file): a run killed before that makes the next run copy that one file again.
    void Settled(const std::string& name);
    // Every file it named is settled: the journal has nothing left to tell a later run.
    bool AllSettled() const { return unsettled_.empty(); }

private:
    std::unique_ptr<sys::FileWriter> file_;
    std::multiset<std::string> unsettled_;
    std::string marks_;  // settled marks not yet written
};

}  // namespace orvo
