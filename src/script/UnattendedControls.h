#pragma once
// The control roles of a run without a window (unattended, or a dry run): nobody sees or clicks
// them, so no window backs them, and a process without a display can run the script. Each
// control keeps what the engine sets and gives it back, as a window's control would: the edit
// box holds the answer the prompt takes, the opening button stands on its panel.

#include "platform/ui/Controls.h"

#include <string>
#include <utility>
#include <vector>

namespace orvo {

class TOrvoScript;

// A role's visibility, kept for the engine to read back.
template <class Role>
class UnattendedControl : public Role {
public:
    explicit UnattendedControl(bool visible = true) : visible_(visible) {}
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }

private:
    bool visible_;
};

class UnattendedPanel final : public UnattendedControl<ui::Panel> {
public:
    using UnattendedControl::UnattendedControl;
    void BringToFront() override {}
};

class UnattendedButton final : public UnattendedControl<ui::Button> {
public:
    UnattendedButton(ui::Panel& panel, bool visible) : UnattendedControl(visible), panel_(panel) {}
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    ui::ClickHandler OnClick() const override { return onClick_; }
    void SetOnClick(ui::ClickHandler handler) override { onClick_ = std::move(handler); }
    ui::Panel* ParentPanel() const override { return &panel_; }

private:
    ui::Panel& panel_;
    std::string caption_;
    bool enabled_ = true;
    ui::ClickHandler onClick_;
};

class UnattendedLabel final : public UnattendedControl<ui::Label> {
public:
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }

private:
    std::string caption_;
};

// Nobody types, so the key filter is never asked.
class UnattendedEdit final : public UnattendedControl<ui::Edit> {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
    void SetKeyFilter(ui::KeyFilter) override {}

private:
    std::string text_;
    bool readOnly_ = true;
};

class UnattendedMemo final : public UnattendedControl<ui::Memo> {
public:
    int LineCount() const override;
    std::string Line(int index) const override;
    void Clear() override { lines_.clear(); }
    void AppendLine(const std::string& line) override { lines_.push_back(line); }
    void InsertLine(int index, const std::string& line) override;
    void DeleteLine(int index) override;
    void SetRedraw(bool) override {}

private:
    std::vector<std::string> lines_;
};

// The main window's roles as the window starts: the about panel in front with the opening
// memo and button, the install panel behind it with the rest, Quit hidden.
class UnattendedControls {
public:
    void BindTo(TOrvoScript& script);

private:
    UnattendedPanel about_{true};
    UnattendedPanel install_{false};
    UnattendedMemo openingMemo_;
    UnattendedMemo messageMemo_;
    UnattendedLabel promptLabel_;
    UnattendedLabel titleLabel_;
    UnattendedEdit editBox_;
    UnattendedButton nextButton_{install_, true};
    UnattendedButton quitButton_{install_, false};
    UnattendedButton moreButton_{install_, true};
    UnattendedButton openingButton_{about_, true};
};

}  // namespace orvo
