// libFuzzer target: arbitrary bytes as a script file. Each input is loaded and read to its
// end line by line (with every line taken apart into fields), checked by the script checker,
// then run to its end by an engine whose controls are all bound and by one with no controls
// at all. The reader's, the checker's and the run's promises are checked; a broken one
// aborts like a crash.

#include "TirelessUser.h"

#include "check/ScriptChecker.h"
#include "platform/Errors.h"
#include "platform/sys/SysFake.h"
#include "script/OrvoScript3.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::test {
namespace {

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// This process's script file, rewritten for every input and removed at exit.
class ScratchScript {
public:
    ScratchScript() : path_(Folder() / ("orvo-fuzz-" + std::to_string(::getpid()) + ".script")) {}
    ~ScratchScript() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchScript(const ScratchScript&) = delete;
    ScratchScript& operator=(const ScratchScript&) = delete;

    // Returns false when the file cannot be written.
    bool Write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return static_cast<bool>(file.flush());
    }
    std::string Path() const { return path_.string(); }

private:
    // Memory-backed /dev/shm where there is one: the file is written once per input.
    static std::filesystem::path Folder() {
        if (const char* tmp = std::getenv("TMPDIR")) return tmp;
        std::error_code ignored;
        return std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
    }

    std::filesystem::path path_;
};

bool IsTrimmed(std::string_view text) {
    return text.empty() || (static_cast<unsigned char>(text.front()) > 32 && static_cast<unsigned char>(text.back()) > 32);
}

void LoadOrDie(TOrvoScript& engine, const std::string& path) {
    std::string error;
    Require(engine.LoadScript(path, error) == 0 && error.empty(), "a readable script loads");
    Require(engine.LineIndex == 0 && !engine.ScriptFile, "a load starts at line 0 and closes the file");
    for (const std::string& line : engine.ScriptLines) {
        Require(IsTrimmed(line), "loaded lines are trimmed");
        Require(line.find('\r') == std::string::npos && line.find('\x1a') == std::string::npos,
                "no line holds a line end or the end-of-file code");
    }
}

// An engine with the window's controls, the user and the dialogs of one run, the script
// loaded. The user always answers the engine; the controls are bound only when asked for.
struct Desk {
    Desk(const std::string& path, bool bound) {
        Seat(bound);
        LoadOrDie(engine, path);
    }

    void Seat(bool bound) {
        if (!bound) return user.Attach(engine, {});
        openingButton.parent = &aboutPanel;
        nextButton.onClick = [this] { ++strayClicks; };
        openingButton.onClick = [this] { ++openingHandlerCalls; };
        dialogs.dirBoxResult = ui::ModalResultOk;
        dialogs.dirBoxChoice = [](FakeDirBox& box) { box.Directory = "C:\\Program Files\\Orvo\\"; };
        engine.BindControls(&openingMemo, &messageMemo, &promptLabel, &titleLabel, &editBox, &nextButton,
                            &quitButton, &moreButton, &openingButton);
        user.Attach(engine, {&nextButton, &openingButton, &moreButton, &editBox});
    }

    TirelessUser user;
    FakeDialogFactory dialogs;
    FakePanel aboutPanel;
    FakeMemo openingMemo, messageMemo;
    FakeLabel promptLabel, titleLabel;
    FakeEdit editBox;
    FakeButton nextButton, quitButton, moreButton, openingButton;
    int strayClicks = 0;
    int openingHandlerCalls = 0;
    TOrvoScript engine{user, dialogs};
};

void TakeApart(const TOrvoScript& engine, const std::string& line) {
    constexpr int numbers[] = {INT_MIN, -1, 0, 1, 2, 3, 8, 1000, INT_MAX};
    const bool hasSeparator = line.find(engine.FieldSeparator) != std::string::npos;
    for (const int n : numbers) {
        const std::string field = engine.GetField(n, line);
        if (n <= 0) Require(field.empty(), "fields count from 1");
        if (n == 1 && !hasSeparator) Require(field == line, "a line without a separator is field 1");
        if (hasSeparator || n > 1) {
            Require(IsTrimmed(field), "fields are trimmed");
            Require(field.find(engine.FieldSeparator) == std::string::npos, "fields hold no separator");
        }
    }
}

void ReadToTheEnd(const std::string& path) {
    Desk desk(path, true);
    TOrvoScript& engine = desk.engine;
    std::string line;
    bool isCommand = true;
    int result = ReadOk;
    for (std::size_t reads = 0; result == ReadOk; ++reads) {
        Require(reads <= engine.ScriptLines.size(), "every read takes a line or ends");
        engine.ReadLine(line, isCommand, result);
        Require(result == ReadOk || result == ReadEndOfScript, "the reader gives 0 or 1");
        Require(result == ReadOk ? isCommand || !line.empty() : !isCommand && line.empty(),
                "a read gives a parameter line, a command line or the end");
        TakeApart(engine, line);
    }
    engine.ReadLine(line, isCommand, result);
    Require(result == ReadEndOfScript && !isCommand && line.empty(), "the end stays the end");
}

void CheckEveryLine(const std::string& path) {
    const Desk desk(path, false);
    const std::vector<std::string>& lines = desk.engine.ScriptLines;
    std::size_t previous = 1;
    for (const check::Finding& finding : check::CheckScript(lines, nullptr)) {
        Require(finding.line >= previous && finding.line <= lines.size(), "findings name the script's lines in order");
        Require(!finding.text.empty(), "a finding says what it found");
        previous = finding.line;
    }
}

void RunToTheEnd(const std::string& path, bool bound) {
    Desk desk(path, bound);
    TOrvoScript& engine = desk.engine;
    std::string abortText;
    int result = ReadOk;
    try {
        result = engine.Run(abortText);
    } catch (const OrvoError&) {
        // Raised by a command and shown by the main window: the run is over all the same.
        result = ReadEndOfScript;
    }
    Require(result != ReadOk || engine.StopRequested, "a run ends with a nonzero result or a stop");
    Require(!engine.WaitingForNext && !engine.WaitingForOpening, "no wait outlives the run");
    if (!bound) return;
    Require(desk.nextButton.onClick && desk.openingButton.onClick, "waits put the buttons' handlers back");
    const int stray = desk.strayClicks, opening = desk.openingHandlerCalls;
    desk.nextButton.onClick();
    desk.openingButton.onClick();
    Require(desk.strayClicks == stray + 1 && desk.openingHandlerCalls == opening + 1,
            "the handlers put back are the window's own");
}

}  // namespace
}  // namespace orvo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvo::test;
    static const ScratchScript scratch;
    Require(scratch.Write(data, size), "the scratch script can be written");
    const std::string path = scratch.Path();
    orvo::sys::fake::Reset();
    ReadToTheEnd(path);
    CheckEveryLine(path);
    for (const bool bound : {true, false}) {
        orvo::sys::fake::Reset();
        RunToTheEnd(path, bound);
    }
    return 0;
}
