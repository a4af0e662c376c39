#pragma once
// The files a setup will hold, as its script names them: a name the script gives, read in the
// code page the setup will read the script in, looked up as the setup's file system looks it
// up (archive/MemberNames.h).

#include <set>
#include <string>
#include <vector>

#include "pack/FolderFiles.h"

namespace orvo::pack {

class PackedNames {
public:
    // codePage: the Windows code page of the machines the setup is meant for, whose ANSI text
    // the installer reads its script as (1252 for Western European Windows, 932 for Japanese).
    PackedNames(const std::vector<FolderFile>& files, unsigned codePage);

    // Whether name, relative to the setup's directory and in the script's bytes, is a file the
    // setup holds.
    bool Holds(const std::string& name) const;

private:
    std::set<std::string> keys_;
    unsigned codePage_;
};

}  // namespace orvo::pack
