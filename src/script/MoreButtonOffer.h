#pragma once
// More... offers a dialog while a prompt waits for Next; afterwards, also when the wait is
// left by an error, it is disabled and has no handler again.

#include "platform/ui/Controls.h"

#include <utility>

namespace orvo {

class MoreButtonOffer {
public:
    MoreButtonOffer(ui::Button* button, ui::ClickHandler handler) : button_(button) {
        if (!button_) return;
        button_->SetEnabled(true);
        button_->SetOnClick(std::move(handler));
    }
    ~MoreButtonOffer() {
        if (!button_) return;
        button_->SetEnabled(false);
        button_->SetOnClick({});
    }
    MoreButtonOffer(const MoreButtonOffer&) = delete;
    MoreButtonOffer& operator=(const MoreButtonOffer&) = delete;

private:
    ui::Button* button_;
};

}  // namespace orvo
