#pragma once
// The control roles of a run without a window (unattended, or a dry run): nobody sees or clicks
// them, so no window backs them, and a process without a display can run the script. Each
// control keeps what the engine sets and gives it back, as a window's control would: the edit
// box holds the answer the prompt takes, the opening button stands on its panel.

#include "platform/ui/Controls.h"

#include <string>
#include <vector>

namespace orvo {

class TOrvoScript;

class UnattendedPanel final : public ui::Panel {
public:
    explicit UnattendedPanel(bool visible) : visible_(visible) {}
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void BringToFront() override {}

private:
    bool visible_;
};

class UnattendedButton final : public ui::Button {
public:
    UnattendedButton(ui::Panel& panel, bool visible) : panel_(panel), visible_(visible) {}
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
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
    bool visible_;
    bool enabled_ = true;
    ui::ClickHandler onClick_;
};

class UnattendedLabel final : public ui::Label {
public:
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }

private:
    std::string caption_;
    bool visible_ = true;
};

// Nobody types, so the key filter is never asked.
class UnattendedEdit final : public ui::Edit {
public:
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
    void SetKeyFilter(ui::KeyFilter) override {}

private:
    std::string text_;
    bool visible_ = true;
    bool readOnly_ = true;
};

class UnattendedMemo final : public ui::Memo {
public:
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    int LineCount() const override;
    std::string Line(int index) const override;
    void Clear() override { lines_.clear(); }
    void AppendLine(const std::string& line) override { lines_.push_back(line); }
    void InsertLine(int index, const std::string& line) override;
    void DeleteLine(int index) override;
    void SetRedraw(bool) override {}

private:
    std::vector<std::string> lines_;
    bool visible_ = true;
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
