// Copies the files of a list one way and prints the seconds it took, for the copy benchmark:
//   orvo-copy-bench MODE SOURCE_DIR TARGET_DIR LIST
// LIST is a script: "<copy files>" and lines "source,target". MODE "engine" runs it through
// the installer's engine with the real message pumping, as an unattended run does; "window"
// does the same in a shown window with its progress bar (needs a display); "lzcopy" and
// "copyfile" copy the same lines with bare LZCopy or CopyFileA loops. "keeping" is "engine" in
// a run that keeps what it replaces until it ends (KeptAside.h), its end counted; "undo" is
// that run undone, and prints the seconds of the copy, then of its undoing. Exit code 1 when a
// file could not be copied.

#include "platform/win32/Form.h"
#include "platform/win32/Panel.h"
#include "platform/win32/Win32Application.h"
#include "script/OrvoScript3.h"
#include "script/Rollback.h"
#include "shell/CopyProgressPanel.h"
#include "util/KeptAside.h"
#include "util/OrvoFileAndShellUtil.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <lzexpand.h>

#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orvo;

// A failed copy in the engine opens the next-disk dialog: here it ends the run as cancelled.
class NoDialogs : public ui::DialogFactory {
public:
    class CancelledDirBox : public ui::DirBoxDialog {
        int ShowModal() override { return ui::ModalResultCancel; }
    };
    class CancelledNextDisk : public ui::NextDiskDialog {
        int ShowModal() override { return ui::ModalResultCancel; }
    };
    class CancelledGroupBox : public ui::ProgramGroupBoxDialog {
        int ShowModal() override { return ui::ModalResultCancel; }
    };
    std::unique_ptr<ui::DirBoxDialog> CreateDirBox() override { return std::make_unique<CancelledDirBox>(); }
    std::unique_ptr<ui::ProgramGroupBoxDialog> CreateProgramGroupBox() override {
        return std::make_unique<CancelledGroupBox>();
    }
    std::unique_ptr<ui::NextDiskDialog> CreateDialogNextDisk() override {
        return std::make_unique<CancelledNextDisk>();
    }
};

// A window of the main window's size with its install panel, where the progress shows.
class CopyWindow : public win32::Form {
public:
    CopyWindow() : Form(0, WS_POPUP, "copy benchmark", 508, 367, nullptr), panel(*this, {5, 5, 498, 357}, true) {}
    win32::Panel panel;
};

std::vector<std::pair<std::string, std::string>> ReadList(TOrvoScript& script) {
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 1; i < script.ScriptLines.size(); ++i) {
        const std::string& line = script.ScriptLines[i];
        if (!line.empty()) files.emplace_back(script.GetField(1, line), script.GetField(2, line));
    }
    return files;
}

bool LzCopyFile(const std::string& source, const std::string& target) {
    OFSTRUCT sourceRecord{}, targetRecord{};
    std::string sourceName = source, targetName = target;
    const INT from = ::LZOpenFileA(sourceName.data(), &sourceRecord, OF_READ);
    if (from < 0) return false;
    const INT to = ::LZOpenFileA(targetName.data(), &targetRecord, OF_CREATE);
    if (to < 0) {
        ::LZClose(from);
        return false;
    }
    const LONG copied = ::LZCopy(from, to);
    ::LZClose(from);
    ::LZClose(to);
    return copied >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: orvo-copy-bench engine|lzcopy|copyfile SOURCE_DIR TARGET_DIR LIST\n");
        return 2;
    }
    const std::string mode = argv[1], sourceDir = std::string(argv[2]) + "\\", targetDir = std::string(argv[3]) + "\\";
    win32::Win32Application app;
    NoDialogs dialogs;
    TOrvoScript script(app, dialogs);
    std::string error;
    if (script.LoadScript(argv[4], error) != 0) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[4], error.c_str());
        return 2;
    }
    const auto files = ReadList(script);
    script.SourceDir = sourceDir;
    script.TargetDir = targetDir;

    // The first message pumping and cursor change of a process set up its message queue and
    // load the cursors; the real exe has done so long before it copies.
    app.ProcessMessages();
    app.SetHourglass(false);

    bool ok = true;
    std::optional<CopyWindow> window;
    std::optional<CopyProgressPanel> progress;
    if (mode == "window") {
        window.emplace();
        progress.emplace(window->panel, window->Handle());
        ::ShowWindow(window->Handle(), SW_SHOW);
        app.ProcessMessages();
        script.ProgressView = &*progress;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (mode == "engine" || mode == "window") {
        std::string abortText;
        ok = script.Run(abortText) == ReadEndOfScript;
    } else if (mode == "keeping" || mode == "undo") {
        const RunHistory history(script);
        const KeptAside keeper;
        std::string abortText;
        ok = script.Run(abortText) == ReadEndOfScript;
        if (mode == "undo") {
            const std::chrono::duration<double> copy = Clock::now() - start;
            const auto undoStart = Clock::now();
            ok = ok && CarryOutUndo(PlanUndo(history.Events()), nullptr, nullptr, app, nullptr).empty();
            const std::chrono::duration<double> undo = Clock::now() - undoStart;
            std::printf("%.6f %.6f\n", copy.count(), undo.count());
            return ok ? 0 : 1;
        }
    } else if (mode == "copyifnewer") {
        for (const auto& [source, target] : files) {
            int code = 0;
            std::string text;
            CopyIfNewer(sourceDir + source, targetDir + target, code, text);
            ok = ok && code == 0;
        }
    } else {
        for (const auto& [source, target] : files) {
            const std::string from = sourceDir + source, to = targetDir + target;
            ok = ok && (mode == "lzcopy" ? LzCopyFile(from, to) : ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0);
        }
    }
    const std::chrono::duration<double> seconds = Clock::now() - start;
    std::printf("%.6f\n", seconds.count());
    return ok ? 0 : 1;
}
