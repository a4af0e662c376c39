#pragma once
// The files a setup will hold, as its script names them: a name the script gives, as the
// setup reads it (util/WrittenText.h), looked up as the setup's file system looks it up
// (archive/MemberNames.h).

#include <set>
#include <string>
#include <vector>

#include "pack/FolderFiles.h"

namespace orvo::pack {

class PackedNames {
public:
    explicit PackedNames(const std::vector<FolderFile>& files);

    // Whether name, relative to the setup's directory and in the program's 8-bit names, is a
    // file the setup holds.
    bool Holds(const std::string& name) const;

private:
    std::set<std::string> keys_;
};

}  // namespace orvo::pack
