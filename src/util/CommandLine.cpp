#include "util/CommandLine.h"

#include "util/OrvoStringUtil.h"

#include <string_view>

namespace orvo {

namespace {

// The value of a "/name=value" switch, when the argument is that switch.
std::optional<std::string> ValueOf(std::string_view name, const std::string& argument) {
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) about "/" + std::string.
    std::string prefix = "/";
    prefix += name;
    prefix += '=';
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

// Takes one switch into the command line; false with error set when it is not one of ours
// or lacks its value.
bool TakeSwitch(const std::string& argument, CommandLine& line, std::string& error) {
    if (SameText(argument, "/check")) return line.check = true;
    if (SameText(argument, "/unattended")) return line.unattended = true;
    const struct {
        std::string_view name;
        std::optional<std::string>* target;
    } valued[] = {{"log", &line.log}, {"dir", &line.dir}, {"group", &line.group}};
    for (const auto& [name, target] : valued) {
        if (auto value = ValueOf(name, argument)) {
            if (Trim(*value).empty()) {
                error = "The switch /" + std::string(name) + "= needs a value: " + argument;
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

}  // namespace orvo
