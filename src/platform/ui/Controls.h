#pragma once
// The control roles the script engine drives, as small interfaces. The main window's Win32
// controls implement them; tests implement them with fakes. The engine only refers to them.

#include <cstdint>
#include <functional>
#include <string>

namespace orvo::ui {

class Edit;

// A click handler; an empty function means "no handler".
using ClickHandler = std::function<void()>;
// A key-press handler: sees every typed character before it is inserted and may replace it
// with code 0, so that nothing is inserted. An empty function means "no filter".
using KeyFilter = std::function<void(Edit* sender, char& key)>;

class Control {
public:
    virtual ~Control() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// A panel of the main window: a child window that holds other controls.
class Panel : public Control {
public:
    virtual void BringToFront() = 0;
};

class Button : public Control {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual ClickHandler OnClick() const = 0;
    virtual void SetOnClick(ClickHandler handler) = 0;
    // The panel the button stands on, or null when its parent is no panel.
    virtual Panel* ParentPanel() const = 0;
};

class Label : public Control {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
};

class Edit : public Control {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetKeyFilter(KeyFilter filter) = 0;
};

// A read-only multi-line text box with a vertical scroll bar.
class Memo : public Control {
public:
    virtual int LineCount() const = 0;
    virtual std::string Line(int index) const = 0;
    virtual void Clear() = 0;
    virtual void AppendLine(const std::string& line) = 0;
    // Inserting or deleting a line puts the caret, and the view, at that line.
    virtual void InsertLine(int index, const std::string& line) = 0;
    virtual void DeleteLine(int index) = 0;
    // Stops (false) or resumes (true) redrawing while the memo changes.
    virtual void SetRedraw(bool redraw) = 0;
};

// How far a copy has come, shown while "copy files" runs in a window: a progress bar, the
// name of the file being copied, and the same progress on the taskbar button.
class CopyProgressView {
public:
    virtual ~CopyProgressView() = default;
    // Shows the bar at its start; total is the bytes the copies will write.
    virtual void Start(std::uint64_t total) = 0;
    // The bytes to copy changed (a compressed file expands to other than it holds); the bar keeps
    // its place until the next Show.
    virtual void SetTotal(std::uint64_t total) = 0;
    virtual void Show(std::uint64_t done, const std::string& fileName) = 0;
    // The copy waits for an answer (the next-disk dialog) or goes on.
    virtual void SetPaused(bool paused) = 0;
    // Hides the bar and the name, and clears the taskbar button.
    virtual void Finish() = 0;
};

}  // namespace orvo::ui
