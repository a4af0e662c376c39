#pragma once
// Helpers for tests on real windows: a form to put controls on, message pumping with a
// deadline, and a watcher that reads and answers the message boxes the code under test shows.

#include "platform/win32/Form.h"
#include "platform/win32/MessagePump.h"
#include "platform/win32/Timer.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orvo::test {

// A visible top-level form for controls under test.
class TestForm : public win32::Form {
public:
    TestForm() : Form(0, WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, "Test", 400, 300, nullptr) {
        ::ShowWindow(Handle(), SW_SHOW);
    }
};

// Lets messages run until done() or the deadline; gives back done().
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done() && std::chrono::steady_clock::now() < end) {
        win32::PumpPendingMessages();
        ::Sleep(5);
    }
    return done();
}

inline void PumpPending() { PumpUntil([] { return false; }, std::chrono::milliseconds(50)); }

// Every 50 ms, while messages run (also inside modal loops), finds the message boxes of this
// thread, notes their texts and presses the answer button.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(int answer = IDOK) : answers_{answer} { timer_.SetEnabled(true); }
    // Each box gets the next answer; the last answer is given to all that come after it.
    explicit MessageBoxWatcher(std::vector<int> answers) : answers_(std::move(answers)) { timer_.SetEnabled(true); }

    std::vector<std::string> texts;

private:
    void Look() {
        ::EnumThreadWindows(::GetCurrentThreadId(), &MessageBoxWatcher::Visit, reinterpret_cast<LPARAM>(this));
    }
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM self) {
        auto& watcher = *reinterpret_cast<MessageBoxWatcher*>(self);
        char className[16] = {};
        ::GetClassNameA(hwnd, className, sizeof className);
        if (std::string(className) != "#32770" || !::IsWindowVisible(hwnd) || watcher.answered_.count(hwnd)) {
            return TRUE;
        }
        char text[1024] = {};
        ::GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);
        watcher.texts.emplace_back(text);
        watcher.answered_.insert(hwnd);
        const std::size_t n = std::min(watcher.texts.size(), watcher.answers_.size()) - 1;
        ::PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(watcher.answers_[n]), 0);
        return TRUE;
    }

    std::vector<int> answers_;
    std::set<HWND> answered_;
    win32::Timer timer_{50, [this] { Look(); }};
};

// Runs an action once the dialog's modal loop has started.
class WhenShown {
public:
    explicit WhenShown(std::function<void()> action)
        : timer_(30, [this, action = std::move(action)] {
              timer_.SetEnabled(false);
              action();
          }) {
        timer_.SetEnabled(true);
    }

private:
    win32::Timer timer_;
};

// Every 30 ms while messages run (nested modal loops included), tries the next step; a step
// gives true once it has acted. Steps only post messages, so none runs inside another.
class Steps {
public:
    explicit Steps(std::vector<std::function<bool()>> steps)
        : steps_(std::move(steps)), timer_(30, [this] {
              if (next_ < steps_.size() && steps_[next_]()) ++next_;
          }) {
        timer_.SetEnabled(true);
    }
    bool Done() const { return next_ == steps_.size(); }

private:
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    win32::Timer timer_;
};

// Posts a click on a button; it is handled when messages run.
inline void PostClick(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

// Posts typed characters to a window, as the keyboard would deliver them.
inline void PostChars(HWND hwnd, const std::string& chars) {
    for (char c : chars) ::PostMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Posts a key press (down and up); the message loop makes its character.
inline void PostKey(HWND hwnd, WPARAM key) {
    ::PostMessageA(hwnd, WM_KEYDOWN, key, 1);
    ::PostMessageA(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

}  // namespace orvo::test
