// The run loop, the command table and the commands that only steer the run.

#include "script/OrvoScript3.h"

#include "script/CommandTable.h"
#include "script/ExitCodes.h"

#include "util/OrvoStringUtil.h"

#include <array>
#include <string>
#include <string_view>

namespace orvo {

namespace {

enum class Match {
    Exact,     // the normalised command text equals the entry's text
    Contains,  // the entry's text occurs anywhere in it: such a command may carry options
};

struct Command {
    std::string_view text;
    Match match;
    TOrvoScript::Handler handler;  // null: recognised, but not built yet; skipped like an unknown command
    std::string_view alias = {};    // a second exact text for the same entry
};

using T = TOrvoScript;

// The command table, tested in this order; the first entry that matches wins.
constexpr std::array<Command, 30> Commands{{
    {"set message", Match::Exact, &T::DoSetMessage},                            // fill the install panel's memo
    {"wait message", Match::Exact, &T::DoWaitMessage},                          // fill it and wait for Next
    {"wait openingtext", Match::Exact, &T::DoWaitOpeningText},                  // fill the about panel's memo, wait for its Next
    {"wait button", Match::Exact, &T::DoWaitButton},                            // wait for Next; optional caption line
    {"create directory", Match::Contains, &T::DoCreateDirectory},               // ask for and create the install directory; -NoAsk
    {"create subdirectory", Match::Contains, &T::DoCreateSubdirectory},         // create a directory below the target root
    {"create program group", Match::Contains, &T::DoCreateProgramGroup},        // ask for and create the Start-menu group; -NoAsk
    {"create program items", Match::Contains, &T::DoCreateProgramItems},        // write one shortcut per item line
    {"create uninstaller", Match::Exact, &T::DoCreateUninstaller},              // uninstaller, record and registration of the product
    {"copy files", Match::Contains, &T::DoCopyFiles},                           // copy newer files; -windir, -systemdir
    {"delete files", Match::Contains, &T::DoDeleteFiles},                       // delete files; -windir, -systemdir, -ShowError
    {"open file", Match::Contains, &T::DoOpenFile},                             // open documents by association; -sourcedir, -targetdir, -windir, -systemdir
    {"set target directory", Match::Exact, &T::DoSetTargetDirectory},           // target := existing subdirectory of the root
    {"set target root directory", Match::Exact, &T::DoSetTargetRootDirectory},  // target root := existing directory
    {"deltree", Match::Contains, &T::DoDeltree},                                // delete directory trees; -windir, -systemdir, -ShowError
    {"set source directory", Match::Exact, &T::DoSetSourceDirectory},           // source := subdirectory of the program's directory
    {"run ", Match::Contains, &T::DoRun},                                       // run programs beside the installer
    {"set label", Match::Exact, &T::DoSetLabel},                                // prompt label's caption
    {"set title", Match::Exact, &T::DoSetTitle},                                // title's caption
    {"set editbox", Match::Exact, &T::DoSetEditBox},                            // editable edit box with a text; removes the key filter
    {"readonly editbox", Match::Exact, &T::DoReadOnlyEditBox},                  // "true" locks the edit box, anything else unlocks it
    {"hide editbox", Match::Exact, &T::DoHideEditBox},                          // hide the edit box and More...
    {"hide label", Match::Exact, &T::DoHideLabel},                              // hide the prompt label
    {"hide title", Match::Exact, &T::DoHideTitle},                              // hide the title
    {"hide quitbutton", Match::Exact, &T::DoHideQuitButton},                    // hide Quit
    {"hide button", Match::Exact, &T::DoHideButton},                            // hide Next
    {"show quitbutton", Match::Exact, &T::DoShowQuitButton},                    // show Quit
    {"sleep", Match::Exact, &T::DoSleep},                                       // pause up to 20 s
    {"end", Match::Exact, &T::DoEnd},                                           // end the run
    {"remark", Match::Exact, &T::DoRemark, "rem"},                              // a comment with its lines
}};

// The text is normalised to lower case like the table's texts, so a plain search finds what
// ContainsText would, without lower-cased copies of both for each entry of each dispatch.
bool Matches(const Command& command, std::string_view text) {
    if (command.match == Match::Contains) {
        return text.size() >= command.text.size() && text.find(command.text) != std::string_view::npos;
    }
    return text == command.text || (!command.alias.empty() && text == command.alias);
}

const Command* FindCommand(std::string_view text) {
    for (const Command& command : Commands) {
        if (Matches(command, text)) return &command;
    }
    return nullptr;
}

}  // namespace

std::string_view MatchCommand(std::string_view normalisedText) {
    const Command* command = FindCommand(normalisedText);
    return command ? command->text : std::string_view{};
}

int TOrvoScript::Run(std::string& abortText) {
    int ReadResult = ReadOk;
    std::string line;
    abortText.clear();
    do {
        Dispatch(line, ReadResult);
    } while (ReadResult == ReadOk && !StopRequested);
    return ReadResult;
}

void TOrvoScript::Dispatch(std::string& line, int& ReadResult) {
    LowerCaseInPlace(line);
    TrimInPlace(line);
    bool IsCommand = false;
    ReadResult = ReadOk;
    const Command* command = FindCommand(line);
    if (command) CommandIndex = LineIndex - 1;
    if (command && Log) LogEvent("line " + std::to_string(LineIndex) + ": " + ScriptLines[LineIndex - 1]);
    if (command && command->handler) (this->*command->handler)(line, IsCommand, ReadResult);
    // Skip the rest of the command's parameter lines up to the next command line.
    SkipParameterLines(line, IsCommand, ReadResult);
}

void TOrvoScript::RequestStop() {
    WaitingForNext = false;
    WaitingForOpening = false;
    StopRequested = true;
}

void TOrvoScript::LogEvent(const std::string& event) {
    if (Log) Log->Write(event);
}

void TOrvoScript::Report(const RunEvent& event) {
    if (Events) Events->Happened(event);
}

int TOrvoScript::ExitCodeAfterRun(int ReadResult) const {
    if (CopyGaveUp) return ExitCopyFailed;
    if (StopRequested || Cancelled) return ExitCancelled;
    if (ReadResult == ReadEndOfScript || ReadResult == ReadEndCommand) return ExitDone;
    return ExitScriptError;
}

void TOrvoScript::DoEnd(std::string&, bool&, int& ReadResult) { ReadResult = ReadEndCommand; }

// Reads its lines and ignores them.
void TOrvoScript::DoRemark(std::string& line, bool& IsCommand, int& ReadResult) {
    SkipParameterLines(line, IsCommand, ReadResult);
}

}  // namespace orvo
