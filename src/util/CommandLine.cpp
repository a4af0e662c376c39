#include "util/CommandLine.h"

#include "util/OrvoStringUtil.h"

#include <algorithm>
#include <string_view>

namespace orvo {

namespace {

// The value of a "/name=value" switch, when the argument is that switch.
std::optional<std::string> ValueOf(std::string_view name, const std::string& argument) {
    std::string prefix(1, '/');
    prefix.append(name).push_back('=');
    if (argument.size() < prefix.size() || !SameText(argument.substr(0, prefix.size()), prefix)) return std::nullopt;
    return argument.substr(prefix.size());
}

std::vector<std::string> SplitDisks(const std::string& list) {
    std::vector<std::string> disks;
    std::size_t start = 0;
    for (;;) {
        const auto end = list.find(';', start);
        const std::string disk = Trim(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!disk.empty()) disks.push_back(disk);
        if (end == std::string::npos) return disks;
        start = end + 1;
    }
}

// A directory Windows can name: no control character, none of <>"|?*, and a colon only
// after the drive letter.
bool IsDirectoryPath(const std::string& path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 32 || std::string_view("<>\"|?*").find(static_cast<char>(c)) != std::string_view::npos) return false;
        if (c == ':' && i != 1) return false;
    }
    return true;
}

// Whether a switch's value can be used: the install directory must be a path, the program
// group a name the group prompt would accept.
bool IsUsable(std::string_view name, const std::string& value) {
    if (name == "dir") return IsDirectoryPath(value);
    if (name == "group") return IsValidName(value);
    return true;
}

// Takes one switch into the command line; false with error set when it is not one of ours
// or lacks its value.
bool TakeSwitch(const std::string& argument, CommandLine& line, std::string& error) {
    if (SameText(argument, "/check")) return line.check = true;
    if (SameText(argument, "/unattended")) return line.unattended = true;
    if (SameText(argument, "/dryrun")) return line.dryRun = line.unattended = true;
    if (SameText(argument, "/uninstall")) return line.uninstall = true;
    if (SameText(argument, "/keep")) return line.keep = true;
    const struct {
        std::string_view name;
        std::optional<std::string>* target;
    } valued[] = {{"log", &line.log},
                  {"dir", &line.dir},
                  {"group", &line.group},
                  {"waitfor", &line.waitFor},
                  {"finish-uninstall", &line.finishUninstall}};
    for (const auto& [name, target] : valued) {
        if (auto value = ValueOf(name, argument)) {
            if (Trim(*value).empty()) {
                error = "The switch /" + std::string(name) + "= needs a value: " + argument;
                return false;
            }
            if (!IsUsable(name, Trim(*value))) {
                error = "Not a valid value for /" + std::string(name) + "=: " + Trim(*value);
                return false;
            }
            *target = Trim(*value);
            return true;
        }
    }
    if (auto value = ValueOf("disks", argument)) {
        line.disks = SplitDisks(*value);
        if (!line.disks.empty()) return true;
        error = "The switch /disks= needs at least one location: " + argument;
        return false;
    }
    error = "Unknown switch: " + argument;
    return false;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument.starts_with('/')) {
            if (!TakeSwitch(argument, line, error)) return std::nullopt;
        } else if (line.script) {
            error = "Only one script can be named: " + *line.script + ", " + argument;
            return std::nullopt;
        } else {
            line.script = argument;
        }
    }
    return line;
}

bool NamesUnattended(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) {
                           return SameText(argument, "/unattended") || SameText(argument, "/dryrun");
                       });
}

}  // namespace orvo
