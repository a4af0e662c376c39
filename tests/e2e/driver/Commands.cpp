/*
 * Carries out one text command against the windows of a running Windows program and returns its
 * answer as text. Execute finds the first word in Table and passes the remaining words to that
 * entry's function; failures found here are thrown as DriverError. Session carries state from one
 * command to the next: the watched image name, the current window and the files held open.
 * wait-window and use choose the current window, which later commands measure, close or list.
 * Commands that press or type first check, through RequireUsable, that a user could do the same.
 */
#include "Commands.h"

#include "Input.h"
#include "Pipe.h"
#include "Wait.h"
#include "Words.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace orvo::driver {

namespace {

using Args = Words;  // the words after the command's name

// --- helpers ---------------------------------------------------------------------------------

const std::string& Arg(const Args& args, std::size_t at) {
    // Words are counted from 1 in the message, after the command's name: "use" without a handle
    // asks for index 0 and reports "missing word 1".
    if (at >= args.size()) throw DriverError("missing word " + std::to_string(at + 1));
    // The reference points into args, so it is good only while the command runs; Execute keeps the
    // words alive until then.
    return args[at];
}

// Decimal milliseconds: "1500" waits up to a second and a half. A word that does not start with a
// number ends in std::stoul's own exception, not in a DriverError.
std::chrono::milliseconds Timeout(const std::string& word) { return std::chrono::milliseconds(std::stoul(word)); }

std::string Handle(HWND window) {
    char text[32];
    // Widened to unsigned long long so that %llx fits the argument in 32-bit and 64-bit builds
    // alike. Use reads the same form back.
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    return text;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

std::string RectText(const RECT& r) {
    // A RECT's right and bottom lie just outside it, so plain differences give the size: left 10,
    // top 20, right 110, bottom 50 becomes "10 20 100 30".
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top);
}

// The control named by all the command's words from `at` on.
HWND ControlAt(const Session& session, const Args& args, std::size_t& at) { return session.Control(args, at); }
HWND ControlOf(const Session& session, const Args& args) {
    // Where the control's words end is dropped here. A command that takes more words after the
    // control calls ControlAt itself and reads on from `at`.
    std::size_t at = 0;
    return ControlAt(session, args, at);
}

// The low style bits belong to the window class, so this bit means read-only for edit controls
// alone.
bool IsReadOnly(HWND control) { return (::GetWindowLongA(control, GWL_STYLE) & ES_READONLY) != 0; }

// A user can press only what is visible and enabled, in a window that no modal box disables.
void RequireUsable(HWND control) {
    // False also when the control itself is shown but one of its parents is hidden.
    if (!::IsWindowVisible(control)) throw DriverError("control is hidden");
    if (!::IsWindowEnabled(control)) throw DriverError("control is disabled");
    // A modal box disables its owner window, not the controls inside, which still report
    // themselves enabled; hence the separate question to the top-level window.
    if (!::IsWindowEnabled(::GetAncestor(control, GA_ROOT))) throw DriverError("window is disabled by a modal box");
    RequireAnswering(control);
}

// A list or combo box entry. Read in UTF-16: an ANSI sender in another process gets the raw
// UTF-16 entries of an owner-drawn list from Wine. Empty when the entry is gone: the program
// may refill the list between two questions.
std::string ItemText(HWND control, int index, bool combo) {
    const auto at = static_cast<WPARAM>(index);
    // The list answers -1 for an index it no longer has, which must be caught before the value is
    // used as a size.
    const auto asked = AskWide(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, at);
    if (asked < 0) return {};
    // Room for a longer entry too, should the entry change between the two questions.
    std::wstring text(std::max<std::size_t>(static_cast<std::size_t>(asked), MAX_PATH) + 1, L'\0');
    // The buffer has one place more than the longest text expected, for the closing null. An entry
    // of 5 characters gets a buffer of 261, and the resize below cuts it back to 5.
    const auto got = AskWide(control, combo ? CB_GETLBTEXT : LB_GETTEXT, at, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return Narrow(text);
}

int ItemCount(HWND control, bool combo) { return static_cast<int>(Ask(control, combo ? CB_GETCOUNT : LB_GETCOUNT)); }

// The index of the first list or combo entry with exactly this text.
int ItemIndex(HWND control, const std::string& text) {
    // Combo boxes and list boxes use different message numbers for the same questions; whatever is
    // not a ComboBox is asked as a list box.
    const bool combo = ClassMatches(control, "ComboBox");
    // The count is asked again on each pass, since the program may refill the list during the
    // search. An entry that vanishes meanwhile reads as empty text.
    for (int i = 0; i < ItemCount(control, combo); ++i) {
        if (ItemText(control, i, combo) == text) return i;
    }
    throw DriverError("no entry " + text);
}

// The program's message boxes; their owners are disabled while they are shown.
std::vector<HWND> MessageBoxes(const Session& session) {
    auto windows = session.program.Windows();
    std::erase_if(windows, [](HWND w) { return !MessageText(w); });
    return windows;
}

HWND ButtonOf(HWND dialog, const std::string& caption) {
    for (HWND control : Descendants(dialog)) {
        // CaptionIfOpen gives no value for a button that has just closed, and no value never
        // equals a caption, so such a button is passed over.
        if (ClassMatches(control, "Button") && ::IsWindowVisible(control) && CaptionIfOpen(control) == caption) {
            return control;
        }
    }
    // Null rather than an error, so that Answer can go on to the next box or try again until its
    // time is up.
    return nullptr;
}

// --- commands --------------------------------------------------------------------------------

std::string WindowsList(Session& s, const Args&) {
    std::string list;
    for (HWND w : s.program.Windows()) {
        // A window may close between being listed and being read; it is then left out instead of
        // failing the command.
        if (const auto caption = CaptionIfOpen(w)) {
            list += Handle(w) + " " + ClassName(w) + " " + Flag(::IsWindowEnabled(w)) + " " + *caption + "\n";
        }
    }
    return list;
}

std::string WaitWindow(Session& s, const Args& a) {
    const std::string& className = Arg(a, 0);
    const std::string& caption = Arg(a, 1);
    HWND found = nullptr;
    const bool appeared = WaitUntil(Timeout(Arg(a, 2)), [&] {
        for (HWND w : s.program.Windows()) {
            // With "*" the caption is not read at all. Otherwise it must match exactly, and a
            // window that has just closed does not match.
            if (ClassMatches(w, className) && (caption == "*" || CaptionIfOpen(w) == caption)) {
                found = w;
                return true;
            }
        }
        return false;
    });
    if (!appeared) throw DriverError("no window " + className + " \"" + caption + "\"");
    // Reached only on success: after a timeout the former current window stays current.
    s.window = found;
    return Handle(found);
}

std::string Use(Session& s, const Args& a) {
    // Base 16 accepts the "0x" that Handle writes, so a handle from windows or wait-window can be
    // passed back unchanged.
    s.window = reinterpret_cast<HWND>(std::stoull(Arg(a, 0), nullptr, 16));
    s.Window();
    return {};
}

std::string WaitClosed(Session& s, const Args& a) {
    const HWND window = s.Window();
    // The handle was fetched once, before the wait, so the test still works after the window is
    // destroyed. Hiding counts as closing, because a program may hide a form without destroying
    // it.
    if (!WaitUntil(Timeout(Arg(a, 0)), [&] { return !::IsWindow(window) || !::IsWindowVisible(window); })) {
        throw DriverError("window still open");
    }
    return {};
}

// Posted like the close box's click: the program closes the window in its own time.
std::string CloseWindow(Session& s, const Args&) {
    const HWND window = s.Window();
    RequireAnswering(window);
    // Success means only that the message was queued; wait-closed tells when the window has gone.
    if (!::PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0)) throw DriverError("PostMessage failed");
    return {};
}

std::string ScreenRect(Session& s, const Args&) {
    RECT rect{};
    ::GetWindowRect(s.Window(), &rect);
    return RectText(rect);
}

std::string ClientSize(Session& s, const Args&) {
    RECT client{};
    ::GetClientRect(s.Window(), &client);
    // A client rectangle starts at 0, 0, so right and bottom are already the width and height.
    return std::to_string(client.right) + " " + std::to_string(client.bottom);
}

std::string Controls(Session& s, const Args&) {
    std::string list;
    for (HWND c : Descendants(s.Window())) {
        char style[16];
        // A style has 32 bits, so the longest text is "0x" and 8 digits, 11 characters with the
        // closing null.
        std::snprintf(style, sizeof style, "0x%lx", static_cast<unsigned long>(::GetWindowLongA(c, GWL_STYLE)));
        // Nested controls are listed too, and the parent's handle shows the nesting. The text goes
        // last and through Escape, since a memo's CR LF would otherwise break the rule of one line
        // a control.
        list += Handle(c) + "\t" + Handle(::GetParent(c)) + "\t" + ClassName(c) + "\t" +
                std::to_string(::GetDlgCtrlID(c)) + "\t" + style + "\t" + Flag(::IsWindowVisible(c)) + "\t" +
                Flag(::IsWindowEnabled(c)) + "\t" + RectText(RectIn(c, s.Window())) + "\t" + Escape(WindowText(c)) + "\n";
    }
    return list;
}

std::string Text(Session& s, const Args& a) { return WindowText(ControlOf(s, a)); }
std::string Visible(Session& s, const Args& a) { return Flag(::IsWindowVisible(ControlOf(s, a))); }
// The control's own state only: behind a modal box this can still be 1 while click refuses the
// control.
std::string Enabled(Session& s, const Args& a) { return Flag(::IsWindowEnabled(ControlOf(s, a))); }
std::string ReadOnly(Session& s, const Args& a) { return Flag(IsReadOnly(ControlOf(s, a))); }
std::string Rect(Session& s, const Args& a) { return RectText(RectIn(ControlOf(s, a), s.Window())); }

// The child of the current window that the user sees at this point of its client area.
std::string ChildAt(Session& s, const Args& a) {
    const POINT point{std::stoi(Arg(a, 0)), std::stoi(Arg(a, 1))};
    // Looks at direct children only. Where no child lies at the point the answer is the current
    // window's own handle; outside the client area it is empty.
    const HWND child = ::ChildWindowFromPointEx(s.Window(), point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    return child ? Handle(child) : std::string();
}

std::string FirstVisibleLine(Session& s, const Args& a) {
    // Counted from 0. A single-line edit control answers with its first visible character instead.
    return std::to_string(Ask(ControlOf(s, a), EM_GETFIRSTVISIBLELINE));
}

// A progress bar's position and range: "position low high".
std::string Progress(Session& s, const Args& a) {
    const HWND bar = ControlOf(s, a);
    // PBM_GETRANGE returns one end a call: the low one for TRUE, the high one for FALSE.
    return std::to_string(Ask(bar, PBM_GETPOS)) + " " + std::to_string(Ask(bar, PBM_GETRANGE, TRUE)) + " " +
           std::to_string(Ask(bar, PBM_GETRANGE, FALSE));
}

std::string ClickCommand(Session& s, const Args& a) {
    const HWND button = ControlOf(s, a);
    RequireUsable(button);
    Click(button);
    return {};
}

std::string TypeCommand(Session& s, const Args& a) {
    std::size_t at = 0;
    const HWND control = ControlAt(s, a, at);
    RequireUsable(control);
    // `at` now stands just after the control's words. That one word is the whole text typed; later
    // words are ignored.
    Type(control, Arg(a, at));
    return {};
}

std::string Items(Session& s, const Args& a) {
    const HWND control = ControlOf(s, a);
    const bool combo = ClassMatches(control, "ComboBox");
    std::string list;
    for (int i = 0; i < ItemCount(control, combo); ++i) list += ItemText(control, i, combo) + "\n";
    return list;
}

std::string Selected(Session& s, const Args& a) {
    const HWND control = ControlOf(s, a);
    const bool combo = ClassMatches(control, "ComboBox");
    const auto index = Ask(control, combo ? CB_GETCURSEL : LB_GETCURSEL);
    // A negative index means that nothing is selected, and the answer is then empty.
    return index < 0 ? std::string() : ItemText(control, static_cast<int>(index), combo);
}

std::string DoubleClick(Session& s, const Args& a) {
    std::size_t at = 0;
    const HWND list = ControlAt(s, a, at);
    RequireUsable(list);
    // The entry is looked up first, so an unknown one throws before any click. Of equal entries
    // the first is taken.
    DoubleClickItem(list, ItemIndex(list, Arg(a, at)));
    return {};
}

std::string WaitText(Session& s, const Args& a) {
    std::size_t at = 0;
    const HWND control = ControlAt(s, a, at);
    const std::string& expected = Arg(a, at);
    std::string last;
    // `last` lives outside the test so that the error can show the text read in the final attempt.
    if (!WaitUntil(Timeout(Arg(a, at + 1)), [&] { return (last = WindowText(control)) == expected; })) {
        throw DriverError("text stayed \"" + Escape(last) + "\"");
    }
    return {};
}

std::string WaitVisible(Session& s, const Args& a) {
    std::size_t at = 0;
    const HWND control = ControlAt(s, a, at);
    const bool wanted = Arg(a, at) == "1";
    // A destroyed control counts as not visible, so waiting for 0 also ends when the control is
    // gone.
    if (!WaitUntil(Timeout(Arg(a, at + 1)), [&] { return (::IsWindowVisible(control) != 0) == wanted; })) {
        throw DriverError(wanted ? "control stayed hidden" : "control stayed visible");
    }
    return {};
}

// The caption as the window manager keeps it, read without a message to the program: the
// answer comes at once, not at the program's next look at its message queue, so a
// measurement sees the program's own pace.
std::string StoredCaption(HWND window) {
    wchar_t text[512];
    // At most 511 characters and the closing null are copied, so two captions that differ only
    // after that look the same.
    const int length = ::InternalGetWindowText(window, text, 512);
    return Narrow(std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0)));
}

// Posts the click and measures, in microseconds, until the watched window's caption changes.
std::string TimeClick(Session& s, const Args& a) {
    std::size_t at = 0;
    const HWND button = ControlAt(s, a, at);
    // Goes on from where the button's words ended, so the watched control's words follow directly.
    const HWND watched = ControlAt(s, a, at);
    const auto timeout = Timeout(Arg(a, at));
    RequireUsable(button);
    // Must be read before the click, or a quick program could change the caption first and the
    // wait would never see a difference.
    const std::string before = StoredCaption(watched);
    // Started before Click, so the cost of posting the click is part of the result.
    const auto start = Clock::now();
    Click(button);
    if (!WaitUntil(timeout, [&] { return StoredCaption(watched) != before; })) throw DriverError("caption did not change");
    return std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// Microseconds for one message sent to the control and answered by the program: how soon
// a responsive program reacts at all, the baseline of a click's measured effect.
std::string TimeAnswer(Session& s, const Args& a) {
    std::size_t at = 0;
    const HWND control = ControlAt(s, a, at);
    const auto start = Clock::now();
    Ask(control, WM_GETTEXTLENGTH);
    return std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

std::string MessageBoxText(Session& s, const Args& a) {
    HWND box = nullptr;
    if (!WaitUntil(Timeout(Arg(a, 0)), [&] {
            const auto boxes = MessageBoxes(s);
            box = boxes.empty() ? nullptr : boxes.front();
            return box != nullptr;
        })) {
        throw DriverError("no message box");
    }
    return WindowText(MessageText(box));
}

std::string Answer(Session& s, const Args& a) {
    const std::string& caption = Arg(a, 0);
    HWND button = nullptr;
    if (!WaitUntil(Timeout(Arg(a, 1)), [&] {
            for (HWND box : MessageBoxes(s)) {
                // The assignment keeps the button for use after the wait. Every open box is
                // searched, so the wanted one need not be the front one.
                if ((button = ButtonOf(box, caption))) return true;
            }
            return false;
        })) {
        throw DriverError("no message box with a button \"" + caption + "\"");
    }
    RequireUsable(button);
    Click(button);
    return {};
}

// An uninstaller is the same program under another image name.
std::string WatchProgram(Session& s, const Args& a) {
    // Only the name changes: the current window stays as it was until wait-window or use picks
    // another.
    s.program.imageName = Arg(a, 0);
    return {};
}

// Open for reading, shared with readers only: nobody can delete or change the file meanwhile.
std::string HoldFile(Session& s, const Args& a) {
    win32::UniqueFile file(
        ::CreateFileA(Arg(a, 0).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) throw DriverError("cannot open " + Arg(a, 0) + ": " + SystemMessage(::GetLastError()));
    // Moved into the session so that the file stays open after this command returns; several files
    // can be held at once.
    s.heldFiles.push_back(std::move(file));
    return {};
}

std::string ReleaseFiles(Session& s, const Args&) {
    s.heldFiles.clear();
    return {};
}

std::string ServePipe(Session&, const Args& a) {
    ServeBrokenPipe(Arg(a, 0), Arg(a, 1));
    return {};
}

// The code is decimal: "5" gives the text for access denied.
std::string SystemMessageCommand(Session&, const Args& a) { return SystemMessage(std::stoul(Arg(a, 0))); }

std::string ProcessId(Session&, const Args&) { return std::to_string(::GetCurrentProcessId()); }

// Execute uses name and run; words and does serve only the usage text. run is a plain function
// pointer, so whatever a command must remember belongs in Session.
struct Command {
    std::string_view name;
    std::string_view words;
    std::string_view does;
    std::string (*run)(Session&, const Args&);
};

// A new command needs a function above and a row here. Usage prints the rows in this order, and
// Execute takes the first row whose name matches.
constexpr Command Table[] = {
    {"program", "IMAGE", "watch the processes of this image name (orvo-install.exe at the start)", WatchProgram},
    {"windows", "", "the program's visible top-level windows: handle class enabled caption", WindowsList},
    {"wait-window", "CLASS CAPTION MS", "wait for a top-level window (* matches all); it becomes current", WaitWindow},
    {"use", "HANDLE", "make this top-level window the current one", Use},
    {"wait-closed", "MS", "wait until the current window is gone or hidden", WaitClosed},
    {"close", "", "close the current window as its title bar's close box does", CloseWindow},
    {"screen-rect", "", "left top width height of the current window on the screen", ScreenRect},
    {"client-size", "", "width and height of the current window's client area", ClientSize},
    {"controls", "", "every control a line, tab-separated: handle parent class id style visible enabled rect text (escaped once more)", Controls},
    {"text", "CTL", "the control's text (a memo's lines joined by CR LF)", Text},
    {"visible", "CTL", "1 when the control is visible on screen, else 0", Visible},
    {"enabled", "CTL", "1 when the control is enabled, else 0", Enabled},
    {"readonly", "CTL", "1 when the edit control is read-only, else 0", ReadOnly},
    {"rect", "CTL", "left top width height in the current window's client area", Rect},
    {"child-at", "X Y", "the child window in front at this point of the current window's client area", ChildAt},
    {"first-visible-line", "CTL", "index of the edit control's topmost visible line", FirstVisibleLine},
    {"progress", "CTL", "the progress bar's position, low and high end", Progress},
    {"click", "CTL", "press the button", ClickCommand},
    {"type", "CTL TEXT", "type into the control; {BACK} {END} {HOME} {DEL} {ENTER} {ESC}", TypeCommand},
    {"items", "CTL", "the list or combo box entries, one a line", Items},
    {"selected", "CTL", "the selected entry of the list or combo box", Selected},
    {"double-click", "CTL ENTRY", "double-click the list box entry", DoubleClick},
    {"wait-text", "CTL TEXT MS", "wait until the control's text is TEXT", WaitText},
    {"wait-visible", "CTL 0|1 MS", "wait until the control is hidden (0) or visible (1)", WaitVisible},
    {"time-click", "BUTTON WATCHED MS", "press the button; microseconds until WATCHED's caption (a button's, a label's) changes", TimeClick},
    {"time-answer", "CTL", "microseconds until the program answers a message sent to the control", TimeAnswer},
    {"messagebox-text", "MS", "wait for a message box; its text", MessageBoxText},
    {"answer", "CAPTION MS", "wait for a message box with this button and press it", Answer},
    {"hold", "FILE", "keep the file open as a running program does, until release", HoldFile},
    {"release", "", "close the files held", ReleaseFiles},
    {"serve-pipe", "NAME TEXT", "serve TEXT once on \\\\.\\pipe\\NAME, then break the pipe", ServePipe},
    {"system-message", "CODE", "the system's message text for an error code", SystemMessageCommand},
    {"pid", "", "the driver's own process id, as Windows programs see it", ProcessId},
};

}  // namespace

std::string Execute(Session& session, const Words& words) {
    // Must come first: words.front() below has no meaning for an empty list.
    if (words.empty()) throw DriverError("empty command");
    for (const Command& command : Table) {
        // The name is dropped from the copy, so index 0 in a command is its first argument. The
        // copy lasts until run returns, which keeps the references from Arg valid.
        if (command.name == words.front()) return command.run(session, Args(words.begin() + 1, words.end()));
    }
    throw DriverError("unknown command " + words.front());
}

std::string Usage() {
    std::string text;
    for (const Command& command : Table) {
        // Two lines a command: name and words, then the description indented by four spaces.
        text += std::string(command.name) + " " + std::string(command.words) + "\n    " + std::string(command.does) + "\n";
    }
    return text;
}

}  // namespace orvo::driver
