#pragma once
// The installer's command line: an optional script name and the switches for distributors
// and administrators. Switches start with "/" and are matched without regard to case:
//   /check            check the script and report on the console; install nothing
//   /unattended       install with no window and nobody to answer
//   /dryrun           run as /unattended does, against this machine's files, registry and
//                     dates, telling on the console what the run would do and doing none of it
//   /log=FILE         write one line per event to FILE
//   /dir=PATH         the install directory an unattended run takes at "create directory"
//   /group=NAME       the program group an unattended run takes at "create program group"
//   /disks=P1;P2;...  where an unattended run looks for a file it cannot copy, in this order
//   /keep             an unattended run that ends early keeps what it did instead of undoing it
//   /uninstall        remove the installation whose uninstaller this is (with /unattended: quietly;
//                     with /dryrun: tell what the removal would remove, removing nothing)
//   /waitfor=ID /finish-uninstall=PATH   the uninstaller's temporary copy: wait for the process
//                     ID to end, then remove the uninstaller at PATH and what it kept
// The first argument that is not a switch names the script.

#include <optional>
#include <string>
#include <vector>

namespace orvo {

struct CommandLine {
    std::optional<std::string> script;
    bool check = false;
    bool unattended = false;
    bool dryRun = false;  // implies unattended
    std::optional<std::string> log;
    std::optional<std::string> dir;
    std::optional<std::string> group;
    std::vector<std::string> disks;
    bool keep = false;
    bool uninstall = false;
    std::optional<std::string> waitFor;
    std::optional<std::string> finishUninstall;
};

// Reads the arguments (without the program's name). On a mistake (an unknown switch, a
// switch without its value, a second script name) returns nothing and says why in error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error);
// True when one of the arguments is /unattended or /dryrun, also in a command line that is
// otherwise wrong: nobody is there to read a message about the mistake.
bool NamesUnattended(const std::vector<std::string>& arguments);

}  // namespace orvo
