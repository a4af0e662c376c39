#pragma once
// The user the fuzz target puts in front of the engine: answers every wait at once, so that
// no script can keep a run going forever.
//
// Whenever the engine lets messages run, this user types one character into the edit box
// (when it takes input), then clicks More..., Next and the opening text's Next, calling
// whatever click handlers those buttons carry at that moment. It never needs to know which
// command waits or how: every wait for the user spins on ProcessMessages and ends through a
// click hook or RequestStop, so commands added later are answered the same way. A wait that
// clicks cannot end (a directory that can never be created, a Retry that never succeeds)
// still talks to the application on each round; after a budget of such calls per run the
// user quits (RequestStop) and from then on answers Abort. Sleeping costs no real time (the
// fake only adds up the milliseconds). Anything else the application offers is answered by
// FakeApplication's defaults, so this user stays valid as the application grows.

#include "FakeUi.h"
#include "script/OrvoScript3.h"

#include <string_view>

namespace orvo::test {

class TirelessUser : public FakeApplication {
public:
    // Calls into the application after which the user quits the run.
    static constexpr int Budget = 500;

    // The buttons the user presses and the edit box the user types into; any may be null.
    struct Hands {
        ui::Button* next = nullptr;
        ui::Button* opening = nullptr;
        ui::Button* more = nullptr;
        FakeEdit* editBox = nullptr;
    };

    void Attach(TOrvoScript& engine, Hands hands) {
        engine_ = &engine;
        hands_ = hands;
    }

    bool QuitByBudget() const { return calls_ > Budget; }

    void ProcessMessages() override {
        Count();
        Type();
        for (ui::Button* button : {hands_.more, hands_.next, hands_.opening}) Press(button);
    }
    void Sleep(unsigned milliseconds) override {
        Count();
        FakeApplication::Sleep(milliseconds);
    }
    void Beep(std::uint32_t) override { Count(); }
    void ShowMessage(const std::string&) override { Count(); }
    void ShowError(const std::string&) override { Count(); }
    // Yes and No by turns: a question asked in a loop sees both answers.
    bool Confirm(const std::string&) override { return Count() % 2 == 0; }
    ui::ErrorAnswer AbortRetryIgnore(const std::string&) override {
        constexpr ui::ErrorAnswer turns[] = {ui::ErrorAnswer::Retry, ui::ErrorAnswer::Ignore, ui::ErrorAnswer::Abort};
        const int call = Count();
        return QuitByBudget() ? ui::ErrorAnswer::Abort : turns[call % 3];
    }

private:
    int Count() {
        if (++calls_ > Budget && engine_) engine_->RequestStop();
        return calls_;
    }

    // A copy of the handler runs, so a handler that replaces itself does not pull the
    // function out from under its own call.
    static void Press(ui::Button* button) {
        if (!button || !button->Enabled()) return;
        const ui::ClickHandler handler = button->OnClick();
        if (handler) handler();
    }

    // Letters, path characters and characters a directory name may not hold, by turns.
    void Type() {
        static constexpr std::string_view keys = "a:\\B?.*\b<|1 ";
        FakeEdit* edit = hands_.editBox;
        if (!edit || !edit->Visible() || edit->ReadOnly()) return;
        edit->Type(keys[static_cast<std::size_t>(calls_) % keys.size()]);
    }

    TOrvoScript* engine_ = nullptr;
    Hands hands_;
    int calls_ = 0;
};

}  // namespace orvo::test
