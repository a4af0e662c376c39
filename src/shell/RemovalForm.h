#pragma once
// TFormRemoval: the window an interactive removal shows what it removes in, laid out and
// coloured like the installer's install panel: the product's name as its title, and a memo
// with one line for each file, shortcut and directory removed.

#include "platform/ui/Application.h"
#include "platform/win32/Form.h"
#include "platform/win32/Label.h"
#include "platform/win32/Memo.h"
#include "platform/win32/Panel.h"
#include "uninstall/UninstallRun.h"

namespace orvo {

class TFormRemoval final : public win32::Form, public uninstall::RemovalView {
public:
    explicit TFormRemoval(ui::Application& app);

    void Begin(const std::string& productName) override;
    void Removed(const std::string& path) override;

    win32::Panel PanelInstall;
    win32::Label LabelTitle;
    win32::Memo Memo1;

private:
    // The removal ends the window, not its close box.
    void OnCloseRequest() override {}

    ui::Application& app_;
};

}  // namespace orvo
