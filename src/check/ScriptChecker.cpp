// The script checker walks the script as the run would: the lines before the first command
// line, then each command line with its parameter lines, up to the first <end>. Each command
// is held against its rule (CommandRules.cpp); the lines that the run would read in a way the
// author hardly meant are reported.

#include "check/ScriptChecker.h"

#include "check/CheckFiles.h"
#include "check/CommandRules.h"
#include "check/CommandSpelling.h"
#include "script/CommandTable.h"
#include "script/ScriptLines.h"
#include "util/IntegerText.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"
#include "util/ProgramItemLine.h"

#include <algorithm>
#include <initializer_list>

namespace orvo::check {

namespace {

// The longest command line "run " hands to the launcher; a longer one ends the run with an error.
constexpr std::size_t LongestRunCommandLine = 255;

std::string Quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

// "<copy files>" for the command table's "copy files", "<run ...>" for its "run ".
std::string Bracketed(std::string_view command) {
    const std::string words = Trim(command);
    return '<' + words + (words.size() < command.size() ? " ...>" : ">");
}

// The command's options: those that choose a base directory, then the others.
std::vector<std::string_view> OptionsOf(const CommandRule& rule) {
    std::vector<std::string_view> options = Words(rule.baseOptions);
    for (const std::string_view option : Words(rule.switches)) options.push_back(option);
    return options;
}

// The options, one comma and blank apart: "-windir, -systemdir".
std::string OptionList(const CommandRule& rule) {
    std::string list;
    for (const std::string_view option : OptionsOf(rule)) {
        if (!list.empty()) list += ", ";
        list += option;
    }
    return list;
}

// The run finds an option anywhere in the command text: a word that holds one (-ShowErrors
// holds -ShowError) gives the command that option.
bool IsOptionOf(const CommandRule& rule, std::string_view word) {
    const auto options = OptionsOf(rule);
    return std::any_of(options.begin(), options.end(),
                       [word](std::string_view option) { return ContainsText(option, word); });
}

// The commands after which the run has a target directory (or has ended).
bool SetsTargetDirectory(std::string_view command) {
    return command == "create directory" || command == "create subdirectory" || command == "set target directory" ||
           command == "set target root directory";
}

// Why the run cannot make a program group of this name when it takes it as it stands; empty
// when it can.
std::string GroupNameFault(const std::string& name) {
    const std::string outcome = "; the run makes no group, and its first program item fails";
    if (name.find('\\') != std::string::npos) return "a backslash names a folder inside another" + outcome;
    if (name.find_first_of(":/*?\"<>|") != std::string::npos || name.ends_with('.')) {
        return "the file system refuses such a folder name" + outcome;
    }
    if (!IsValidName(name)) return "a program group name takes only letters, digits, blanks and ! - . _";
    return {};
}

// What is wrong with a program item line, "program" arguments, description; empty when nothing.
std::string ProgramItemFault(const std::string& line) {
    if (std::count(line.begin(), line.end(), '"') % 2 != 0) {
        return "the double quotes of this program item do not pair: the run takes the rest of the line after the odd "
               "one as one field";
    }
    const std::vector<std::string> fields = SplitItemFields(line);
    if (fields.empty() || !fields[0].starts_with('"')) {
        return "the program of this item stands in no double quotes: the run writes a shortcut without a target";
    }
    if (fields.size() > 1 && fields[1].find('"') != std::string::npos) {
        return "the description of this item holds double quotes: they go into the shortcut's file name, which the "
               "file system refuses, and the run ends with an OLE error";
    }
    return {};
}

// The first of the command's base-directory options that its line names: the one the run takes.
std::string_view BaseOption(const CommandRule& rule, const std::string& line) {
    for (const std::string_view option : Words(rule.baseOptions)) {
        if (ContainsText(option, line)) return option;
    }
    return {};
}

// The program "run " starts for a line: the line up to its first blank, or what the line's
// opening double quote encloses.
std::string RunProgram(const std::string& line) {
    if (line.starts_with('"')) return line.substr(1, line.find('"', 1) - 1);
    return line.substr(0, line.find_first_of(" \t"));
}

// What "run " makes of a line: the program's name quoted after the installer's directory,
// or, when the line begins with a quote, the directory right after that quote.
std::size_t RunCommandLineLength(const std::string& installerDirectory, const std::string& line) {
    return installerDirectory.size() + line.size() + (line.starts_with('"') ? 0 : 2);
}

class Checker {
public:
    Checker(const std::vector<std::string>& lines, const ScriptPlace* place) : lines_(lines), place_(place) {}

    std::vector<Finding> Run() {
        std::size_t index = CheckLinesBeforeFirstCommand();
        while (index < lines_.size()) index = CheckCommand(index);
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return std::move(findings_);
    }

private:
    void Report(std::size_t index, std::string text) { findings_.push_back({index + 1, std::move(text)}); }

    // The index of the next command line at or after index, or the end.
    std::size_t NextCommandLine(std::size_t index) const {
        while (index < lines_.size() && !IsCommandLine(lines_[index])) ++index;
        return index;
    }

    std::size_t CheckLinesBeforeFirstCommand() {
        const std::size_t first = NextCommandLine(0);
        for (std::size_t index = 0; index < first; ++index) {
            if (!lines_[index].empty()) CheckLineShape(index, true);
        }
        return first;
    }

    // A line that holds line feeds holds what look like several lines, whatever the command.
    bool HasLineFeeds(std::size_t index) {
        const std::string& line = lines_[index];
        const auto count = std::count(line.begin(), line.end(), '\n');
        if (count == 0) return false;
        Report(index, "line feeds without a carriage return end no line: the installer reads " +
                          std::to_string(count + 1) + " lines here as one; save the script with CR LF line ends");
        return true;
    }

    void CheckLineFeeds(const std::vector<std::size_t>& parameters) {
        for (const std::size_t parameter : parameters) HasLineFeeds(parameter);
    }

    // Reports a line the installer reads otherwise than it looks; false when it did.
    // bareCommands: also a command's words without brackets (not in texts, where they are prose).
    bool CheckLineShape(std::size_t index, bool bareCommands) {
        if (HasLineFeeds(index)) return false;
        const std::string& line = lines_[index];
        if (line.starts_with('<') || line.ends_with('>')) {
            const std::size_t open = line.starts_with('<') ? 1 : 0;
            const std::string_view inner = std::string_view(line).substr(open, line.find('>', open) - open);
            if (StartsWithCommand(inner)) {
                Report(index,
                       Quoted(line) + " is no command line: a command line begins with \"<\" and ends with \">\"");
                return false;
            }
        }
        if (bareCommands && IsBareCommand(line)) {
            Report(index, Quoted(line) + " is no command line: commands stand in brackets, as in <" +
                              JoinedWords(line) + ">");
            return false;
        }
        return true;
    }

    // Checks the command at index with its parameter lines; gives the index of the next
    // command line, or the end after <end>.
    std::size_t CheckCommand(std::size_t index) {
        const std::size_t next = NextCommandLine(index + 1);
        std::vector<std::size_t> parameters;
        for (std::size_t line = index + 1; line < next; ++line) {
            if (!lines_[line].empty()) parameters.push_back(line);
        }
        if (HasLineFeeds(index)) return next;
        const std::string& line = lines_[index];
        const std::string text = line.substr(1, line.size() - 2);
        const std::string normalised = Normalised(text);
        const std::string_view command = MatchCommand(normalised);
        const CommandRule* rule = RuleOf(command);
        if (!rule) {
            ReportUnknownCommand(index, normalised);
            CheckLineFeeds(parameters);
            return next;
        }
        if (command == "end") return lines_.size();  // the run reads nothing after it
        CheckOptions(index, text, *rule);
        if (command == "create program items" && !programGroupCreated_) {
            Report(index, line + " comes before any <create program group>: the run skips its lines, with no group "
                                 "to write the shortcuts into");
        }
        CheckParameters(index, *rule, parameters);
        targetDirectorySet_ = targetDirectorySet_ || SetsTargetDirectory(command);
        programGroupCreated_ = programGroupCreated_ || command == "create program group";
        rootDirectorySet_ = rootDirectorySet_ || command == "create directory" || command == "set target root directory";
        return next;
    }

    void ReportUnknownCommand(std::size_t index, const std::string& normalised) {
        std::string text = lines_[index] + " matches no command: the run skips it and its parameter lines";
        const std::string joined = JoinedWords(normalised);
        const std::string withoutOptions = WithoutOptionWords(normalised);
        if (!MatchCommand(joined).empty()) {
            text += "; the words of " + Bracketed(MatchCommand(joined)) + " stand one blank apart";
        } else if (withoutOptions != joined && RuleOf(withoutOptions)) {
            text += "; " + Bracketed(withoutOptions) + " takes no options";
        } else if (const std::string_view nearest = NearestCommand(withoutOptions); !nearest.empty()) {
            text += "; did you mean " + Bracketed(nearest) + "?";
        }
        Report(index, std::move(text));
    }

    // The options of a command that may carry words beside its own: each must be one of its
    // own, and of those that choose a base directory only the first present counts (the run
    // finds them anywhere in the command text).
    void CheckOptions(std::size_t index, const std::string& text, const CommandRule& rule) {
        const std::string& line = lines_[index];
        for (const std::string_view word : Words(text)) {
            if (!IsOptionWord(word) || IsOptionOf(rule, word)) continue;
            Report(index, line + ": " + WhyNotAnOption(rule, word) + "; the run ignores " + std::string(word));
        }
        std::vector<std::string> given;
        for (const std::string_view option : Words(rule.baseOptions)) {
            if (ContainsText(option, text)) given.emplace_back(option);
        }
        for (std::size_t i = 1; i < given.size(); ++i) {
            Report(index, line + ": " + given[0] + " and " + given[i] +
                              " both choose the base directory; the run takes " + given[0] + " and ignores " +
                              given[i]);
        }
    }

    static std::string WhyNotAnOption(const CommandRule& rule, std::string_view word) {
        const std::string own = OptionList(rule);
        if (own.empty()) return Bracketed(rule.command) + " takes no options";
        return std::string(word) + " is no option of " + Bracketed(rule.command) + ", which takes " + own;
    }

    void CheckParameters(std::size_t index, const CommandRule& rule, const std::vector<std::size_t>& parameters) {
        switch (rule.lines) {
        case Lines::Comment:
            CheckLineFeeds(parameters);
            return;
        case Lines::Text:
            for (const std::size_t parameter : parameters) CheckLineShape(parameter, false);
            return;
        case Lines::None:
            ReportIgnoredLines(index, parameters, 0, "takes no parameter lines");
            return;
        case Lines::Optional:
        case Lines::One:
        case Lines::Number:
            CheckSingleParameter(index, rule, parameters);
            return;
        case Lines::List:
        case Lines::CopyList:
        case Lines::RunList:
            CheckList(index, rule, parameters);
            return;
        case Lines::Product:
            CheckProduct(index, rule, parameters);
            return;
        }
    }

    void CheckProduct(std::size_t index, const CommandRule& rule, const std::vector<std::size_t>& parameters) {
        if (parameters.empty()) ReportMissingParameters(index, rule);
        for (const std::size_t parameter : parameters) CheckLineShape(parameter, true);
        ReportIgnoredLines(index, parameters, 3, "takes the name, the version and the publisher");
        if (!rootDirectorySet_) {
            Report(index, lines_[index] + " comes before <create directory> or <set target root directory>: the run "
                                          "has no installation directory for it and ends with an error");
        }
    }

    // Reports the parameter lines from the first the command does not read on, once.
    void ReportIgnoredLines(std::size_t index, const std::vector<std::size_t>& parameters, std::size_t firstIgnored,
                            std::string_view rule) {
        if (parameters.size() <= firstIgnored) return;
        Report(parameters[firstIgnored], lines_[index] + " " + std::string(rule) +
                                             ": the run ignores this line and those after it up to the next command");
    }

    void ReportMissingParameters(std::size_t index, const CommandRule& rule) {
        Report(index, lines_[index] + " has no parameter line: it needs " + std::string(rule.what));
    }

    void CheckSingleParameter(std::size_t index, const CommandRule& rule, const std::vector<std::size_t>& parameters) {
        if (parameters.empty()) {
            if (rule.lines != Lines::Optional) ReportMissingParameters(index, rule);
            return;
        }
        const std::size_t parameter = parameters.front();
        const std::string& line = lines_[parameter];
        if (CheckLineShape(parameter, true)) {
            if (rule.lines == Lines::Number && !ParseInteger(line)) {
                Report(parameter, Quoted(line) + " is no number: " + lines_[index] + " does not pause");
            }
            if (rule.command == "set source directory") sourceDirectory_ = AddBackslash(line);
            if (rule.command == "create program group" && ContainsText("-NoAsk", lines_[index])) {
                ReportFault(parameter, Quoted(line) + " as a program group name", GroupNameFault(line));
            }
        }
        ReportIgnoredLines(index, parameters, 1, "takes one parameter line");
    }

    void CheckList(std::size_t index, const CommandRule& rule, const std::vector<std::size_t>& parameters) {
        if (parameters.empty()) ReportMissingParameters(index, rule);
        for (const std::size_t parameter : parameters) {
            if (!CheckLineShape(parameter, true)) continue;
            if (rule.lines == Lines::CopyList) CheckCopyLine(parameter);
            if (rule.lines == Lines::RunList) CheckRunLine(parameter);
            if (rule.command == "open file" && BaseOption(rule, lines_[index]) == "-sourcedir")
                CheckNotPacked(parameter, sourceDirectory_ + WithoutQuotes(lines_[parameter]), {".exe", ".com", ".bat"},
                               "open");
            if (rule.command == "create program items") ReportFault(parameter, "", ProgramItemFault(lines_[parameter]));
            if (rule.command == "delete files" || rule.command == "deltree") CheckRemovalName(index, parameter, rule);
        }
    }

    // Reports the fault, when there is one, after what it is about.
    void ReportFault(std::size_t index, const std::string& about, const std::string& fault) {
        if (fault.empty()) return;
        Report(index, about.empty() ? fault : about + ": " + fault);
    }

    // A relative name without -windir or -systemdir is taken under the target directory; before
    // a directory command has set one, the run refuses it rather than delete in whatever
    // directory is current.
    void CheckRemovalName(std::size_t index, std::size_t parameter, const CommandRule& rule) {
        const std::string& name = lines_[parameter];
        if (targetDirectorySet_ || IsAbsolutePath(name) || !BaseOption(rule, lines_[index]).empty()) return;
        Report(parameter, Quoted(name) + " is relative to the target directory, but no directory command has set one "
                                         "before it: the run ends with a script error");
    }

    void CheckCopyLine(std::size_t index) {
        const std::string& line = lines_[index];
        const std::string source = ScriptField(1, line, DefaultFieldSeparator);
        if (source.empty()) {
            Report(index, "copy line without its source (the first field): the copy fails and the run asks for the "
                          "next disk");
            return;
        }
        if (ScriptField(2, line, DefaultFieldSeparator).empty()) {
            Report(index, "copy line without its target (the second field): the copy fails and the run asks for the "
                          "next disk");
        }
        const std::string name = sourceDirectory_ + source;
        if (place_ && !FileFound(name)) {
            Report(index, "copy source not found: " + name + "; the run passes over it without a word");
        }
    }

    // Whether the run finds the file that name, relative to the installer's directory unless it
    // is absolute, gives.
    bool FileFound(const std::string& name) const {
        if (place_->packedFile && !IsAbsolutePath(name)) return place_->packedFile(name);
        return FileExists(place_->directory + name);
    }

    void CheckRunLine(std::size_t index) {
        const std::string& line = lines_[index];
        CheckNotPacked(index, RunProgram(line), {".exe"}, "start");
        const std::string directory = place_ ? place_->installerDirectory : std::string{};
        const std::size_t length = RunCommandLineLength(directory, line);
        if (length <= LongestRunCommandLine) return;
        Report(index, "the program's command line is " + std::to_string(length) + " characters long" +
                          (directory.empty() ? std::string{} : " behind the installer's directory " + directory) +
                          "; \"run \" starts none longer than " + std::to_string(LongestRunCommandLine) +
                          " and ends the run with an error");
    }

    // Packed, a file of the directory that the run is to start or open is an archive member,
    // which nothing but the installer can read. name is relative to the installer's directory;
    // the run tries a name without extension with each of the extensions too.
    void CheckNotPacked(std::size_t index, const std::string& name, std::initializer_list<const char*> extensions,
                        const std::string& verb) {
        if (!place_ || place_->shipping != Shipping::OneFile || IsAbsolutePath(name)) return;
        std::vector<std::string> candidates{name};
        if (FileExtension(name).empty()) {
            for (const char* extension : extensions) candidates.push_back(name + extension);
        }
        for (const std::string& candidate : candidates) {
            if (!FileFound(candidate)) continue;
            return Report(index, candidate + " is packed into the setup file, where nothing can " + verb +
                                     " it: copy it into the installation and " + verb +
                                     " it there (<open file -targetdir>), or ship it beside the setup");
        }
    }

    const std::vector<std::string>& lines_;
    const ScriptPlace* place_;
    // The source directory the script has set, relative to the installer's directory.
    std::string sourceDirectory_;
    // What the commands so far have set up for those after them.
    bool targetDirectorySet_ = false;
    bool programGroupCreated_ = false;
    bool rootDirectorySet_ = false;  // the installation's root directory, which the uninstaller goes into
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckScript(const std::vector<std::string>& lines, const ScriptPlace* place) {
    return Checker(lines, place).Run();
}

}  // namespace orvo::check
