#pragma once
// What the files of one "copy files" command share: what is known of their target
// directories, the window's messages run at most once an interval (between files and between
// the chunks of a large file alike), and the progress shown while the command runs.

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "script/MessagePumpThrottle.h"
#include "util/CopyTargets.h"
#include "util/OrvoFileAndShellUtil.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace orvo {

class CopyCommand {
public:
    // The bar and the file's name change at most this often: each change repaints them, which
    // under Wine costs a few milliseconds, a tenth of the small files' copy at every message
    // pumping; ten changes a second still move smoothly.
    static constexpr std::uint64_t RepaintMilliseconds = 100;

    // view may be null: nothing is shown (an unattended run).
    CopyCommand(ui::Application& app, ui::CopyProgressView* view, std::uint64_t pumpMilliseconds)
        : app_(app), view_(view), pump_(app, pumpMilliseconds), repaint_(app, RepaintMilliseconds) {}
    // The bar reaches its end and goes, with the name.
    ~CopyCommand() {
        if (!view_) return;
        Show(done_, fileName_);
        view_->Finish();
    }
    CopyCommand(const CopyCommand&) = delete;
    CopyCommand& operator=(const CopyCommand&) = delete;

    bool ShowsProgress() const { return view_ != nullptr; }
    void Start(std::uint64_t total) {
        total_ = total;
        if (view_) view_->Start(total);
    }
    // A file's copy begins (again, after a retry): it counted its size as stored.
    void StartFile() { fileExpanded_ = false; }
    // Once the interval has passed: shows the progress, with written bytes of the file being
    // copied, and lets the window's messages run.
    void Pump(std::uint64_t written, const std::string& fileName, const CopyOutcome& file) {
        ExpandShare(file);
        if (!pump_.Due()) return;
        fileName_ = fileName;
        if (view_ && repaint_.Due()) Show(done_ + written, fileName);
        app_.ProcessMessages();
    }
    // A file is in place: its bytes count as done.
    void Done(const CopyOutcome& file) {
        ExpandShare(file);
        done_ += file.size;
    }
    void SetPaused(bool paused) {
        if (view_) view_->SetPaused(paused);
    }

    CopyTargets targets{true};

private:
    // A compressed file's share of the total becomes its expanded size, once.
    void ExpandShare(const CopyOutcome& file) {
        if (fileExpanded_ || !file.expanded) return;
        fileExpanded_ = true;
        total_ = total_ - std::min(total_, file.stored) + file.expandsTo;
        totalChanged_ = true;
    }
    // The bar takes a changed total only when it is shown: many small compressed files change
    // it once each, and the bar's range is a message to the window.
    void Show(std::uint64_t done, const std::string& fileName) {
        if (totalChanged_) view_->SetTotal(total_);
        totalChanged_ = false;
        view_->Show(done, fileName);
    }

    ui::Application& app_;
    ui::CopyProgressView* view_;
    MessagePumpThrottle pump_;
    MessagePumpThrottle repaint_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    bool fileExpanded_ = false;
    bool totalChanged_ = false;
    std::string fileName_;
};

}  // namespace orvo
