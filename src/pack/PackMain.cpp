// orvo-pack: packs an installation folder into a one-file setup, the installer's exe followed
// by a ZIP archive of the folder.

#include <string>
#include <vector>

#include "pack/PackCommand.h"
#include "pack/ProgramPath.h"

int main(int argc, char** argv) {
    return orvo::pack::RunPackCommand(std::vector<std::string>(argv + 1, argv + argc), orvo::pack::ProgramPath());
}
