/*
 * Runs short scripts with message, wait and sleep commands and compares the result code, the fake
 * controls and the fake application's counters with what is expected. Time is simulated: the
 * engine polls the application for messages, and OnPoll plans a handler for a given poll, so
 * clicks, stop requests and errors arrive at exact points of a wait. These handlers have to be
 * planned before the run starts, because the run returns only when the script has ended or
 * stopped. The application adds up the pauses in slept, which is why expected times are poll
 * counts multiplied by 100 ms.
 */
#include <stdexcept>

#include "ScriptTestSupport.h"

namespace orvo::test {
namespace {

// A memo that records when it stops and resumes redrawing, and fails on a planned line.
class RecordingMemo : public FakeMemo {
public:
    void SetRedraw(bool r) override {
        FakeMemo::SetRedraw(r);
        redrawCalls.push_back(r);
    }
    // Throws before the base call, so the refused line is not stored while the lines before it
    // are.
    void AppendLine(const std::string& l) override {
        if (l == failOn) throw std::runtime_error("memo full");
        FakeMemo::AppendLine(l);
    }
    std::vector<bool> redrawCalls;
    // No script here contains this line, so appending throws only after a test has set another
    // value.
    std::string failOn = "\x01";
};

class MessageCommands : public ScriptTest {
protected:
    // A planned click that misses its wait would leave the test spinning: fail instead.
    void SetUp() override {
        ScriptTest::SetUp();
        app.OnPoll(5000, [] { throw std::runtime_error("the engine waited for a click that never came"); });
    }
    // A user who clicks Next whenever the engine waits for it, noting the caption clicked.
    void ClickNextWhenAsked() {
        // The handler plans itself again whether or not it clicked, so one call serves all later
        // Next waits of the run. It looks at WaitingForNext only and so does not answer an opening
        // text wait.
        app.OnPoll(1, [this] {
            if (script.WaitingForNext) {
                clickedCaptions.push_back(nextButton.caption);
                nextButton.Click();
            }
            ClickNextWhenAsked();
        });
    }
    // Rebinds the controls with the given ones in place of the fixture's.
    void Bind(ui::Memo* opening, ui::Memo* message, ui::Button* next, ui::Button* openingBtn) {
        // A nullptr argument leaves that control unbound. The five controls that are not
        // parameters remain the fixture's.
        script.BindControls(opening, message, &promptLabel, &titleLabel, &editBox, next, &quitButton, &moreButton,
                            openingBtn);
    }
    std::vector<std::string> clickedCaptions;
};

TEST_F(MessageCommands, TheMemoShowsExactlyTheParameterLinesFromItsFirstLine) {
    // A line that is exactly #emptyline, in upper or lower case, becomes a single space. With
    // other text before or after it, as in "x#emptyline", it is ordinary text. Blanks around a
    // line are trimmed, so "  Indented  " is shown as "Indented".
    const struct {
        std::string lines;
        std::vector<std::string> shown;
    } cases[] = {
        {"", {}},  // no parameter lines: the memo is cleared
        {"Hello\r\n", {"Hello"}},
        {"Welcome\r\n#emptyline\r\n#EMPTYLINE\r\n#EmptyLine here\r\nx#emptyline\r\n  Indented  \r\nBye\r\n",
         {"Welcome", " ", " ", "#EmptyLine here", "x#emptyline", "Indented", "Bye"}},
    };
    for (const auto& c : cases) {
        // Old lines are planted in each round, so a fill that appended instead of replacing would
        // be noticed.
        messageMemo.lines = {"old text", "more"};
        EXPECT_EQ(LoadAndRun("<set message>\r\n" + c.lines + "<set title>\r\nafter\r\n<end>\r\n"), ReadEndCommand);
        EXPECT_EQ(messageMemo.lines, c.shown) << c.lines;
        EXPECT_EQ(messageMemo.caretLine, 0) << "the view stays on the first line";
        EXPECT_TRUE(messageMemo.redraw);
        EXPECT_EQ(titleLabel.caption, "after") << "the command line after the message is dispatched";
    }
    EXPECT_EQ(nextButton.caption, "") << "set message does not wait";
}

TEST_F(MessageCommands, TheMemoRedrawsAgainAfterTheFillAlsoWhenItFails) {
    RecordingMemo memo;
    Bind(&openingMemo, &memo, &nextButton, &openingButton);
    EXPECT_EQ(LoadAndRun("<set message>\r\na\r\nb\r\n<end>\r\n"), ReadEndCommand);
    // One pair of calls surrounds the whole fill; switching per line would give two pairs for
    // these two lines.
    EXPECT_EQ(memo.redrawCalls, (std::vector<bool>{false, true}));

    memo.redrawCalls.clear();
    memo.failOn = "b";
    // The error leaves the run unchanged, yet redrawing has to be switched on again on the way
    // out, or the memo would stay frozen.
    EXPECT_THROW(LoadAndRun("<set message>\r\na\r\nb\r\n<end>\r\n"), std::runtime_error);
    EXPECT_EQ(memo.redrawCalls, (std::vector<bool>{false, true}));
}

TEST_F(MessageCommands, WaitMessageShowsTheTextAndWaitsForNext) {
    // Next starts hidden, disabled and with another caption, so the checks below prove that the
    // command itself sets all three.
    nextButton.visible = false;
    nextButton.enabled = false;
    nextButton.caption = "&Install";
    app.OnPoll(3, [this] {  // 1: the message is shown, 2: Next is shown, 3: the first poll of the wait
        EXPECT_EQ(messageMemo.lines, (std::vector<std::string>{"Done."}));
        EXPECT_TRUE(nextButton.visible && nextButton.enabled);
        EXPECT_TRUE(script.WaitingForNext);
    });
    // Polls 3, 4 and 5 belong to the wait and each is followed by a 100 ms pause, also the one in
    // which the click arrives. Polls 1 and 2 add no pause, hence 300 ms in total.
    app.OnPoll(5, [this] { nextButton.Click(); });
    EXPECT_EQ(LoadAndRun("<wait message>\r\nDone.\r\n<set title>\r\nafter\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(app.slept, 300u) << "three polls of 100 ms";
    EXPECT_EQ(nextButton.caption, "&Next >>");
    EXPECT_TRUE(nextButton.visible && nextButton.enabled);
    EXPECT_FALSE(script.WaitingForNext);
    EXPECT_EQ(titleLabel.caption, "after");
}

TEST_F(MessageCommands, WaitMessageAsTheLastCommandDoesNotWait) {
    nextButton.caption = "&Install";
    // The text runs to the end of the script with no command line after it. In that case the
    // command fills the memo but neither waits nor touches the Next caption, unlike a wait button
    // command in the same place.
    EXPECT_EQ(LoadAndRun("<set title>\r\nT\r\n<wait message>\r\nThe end.\r\n#emptyline\r\n"), ReadEndOfScript);
    EXPECT_EQ(messageMemo.lines, (std::vector<std::string>{"The end.", " "}));
    EXPECT_EQ(app.slept, 0u);
    EXPECT_EQ(nextButton.caption, "&Install");
}

TEST_F(MessageCommands, TheNextCaptionStaysUntilAWaitSetsAnother) {
    ClickNextWhenAsked();
    const std::string bytes =
        "<wait button>\r\n&Install\r\nignored second line\r\n"
        "<wait button>\r\n"  // a command line right after it: the current caption, then this is dispatched
        "<wait message>\r\nText\r\n"
        "<wait button>\r\n"
        "<wait button>\r\n&Finish\r\n";
    EXPECT_EQ(LoadAndRun(bytes), ReadEndOfScript);
    // One entry for each of the five waits. The second and fourth have no caption line and keep
    // what is there: "&Install" from the first wait, then "&Next >>", which the wait message
    // command put in its place.
    EXPECT_EQ(clickedCaptions, (std::vector<std::string>{"&Install", "&Install", "&Next >>", "&Next >>", "&Finish"}));
    EXPECT_EQ(nextButton.caption, "&Finish");
}

TEST_F(MessageCommands, WaitButtonAtTheEndOfTheScriptStillWaits) {
    nextButton.caption = "&Go";
    ClickNextWhenAsked();
    // The command has neither a caption line nor a following command, so the wait runs with the
    // caption already on the button.
    EXPECT_EQ(LoadAndRun("<wait button>\r\n"), ReadEndOfScript);
    EXPECT_EQ(clickedCaptions, (std::vector<std::string>{"&Go"}));
}

TEST_F(MessageCommands, NextHasNoEffectOutsideAWaitAndItsHandlerIsPutBack) {
    int ownClicks = 0;
    // The engine takes over onClick for the length of a wait, so the counter shows whether the
    // button's own handler was bypassed and later restored.
    nextButton.onClick = [&ownClicks] { ++ownClicks; };
    ClickNextWhenAsked();
    EXPECT_EQ(LoadAndRun("<wait button>\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(ownClicks, 0) << "during the wait the click only ends the wait";
    nextButton.Click();
    EXPECT_EQ(ownClicks, 1);
    EXPECT_FALSE(script.WaitingForNext);

    // An empty handler must be put back as empty too; otherwise the engine's hook would stay on
    // the button after the wait.
    nextButton.onClick = nullptr;
    EXPECT_EQ(LoadAndRun("<wait button>\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_FALSE(nextButton.onClick);
    nextButton.Click();
    EXPECT_FALSE(script.WaitingForNext);
}

TEST_F(MessageCommands, TheNextHandlerIsPutBackWhenTheWaitIsLeftByAnError) {
    int ownClicks = 0;
    nextButton.onClick = [&ownClicks] { ++ownClicks; };
    // Poll 3 is the first one inside the wait, so the engine's hook is in place when the error is
    // thrown.
    app.OnPoll(3, [] { throw std::runtime_error("from a nested handler"); });
    EXPECT_THROW(LoadAndRun("<wait message>\r\nx\r\n<end>\r\n"), std::runtime_error);
    nextButton.Click();
    EXPECT_EQ(ownClicks, 1);
}

TEST_F(MessageCommands, QuitDuringWaitMessageEndsTheWaitAndTheRun) {
    const struct {
        int poll;
        unsigned slept;
    } cases[] = {
        {1, 0},    // while the message is shown
        {2, 0},    // while Next is being shown, before the wait proper
        {4, 200},  // during the wait
    };
    for (const auto& c : cases) {
        // A stop request and the poll count would carry over to the next case, so each case gets
        // its own application and engine. The controls are still the shared ones of the fixture.
        FakeApplication user;
        TOrvoScript engine(user, dialogs);
        engine.BindControls(&openingMemo, &messageMemo, &promptLabel, &titleLabel, &editBox, &nextButton, &quitButton,
                            &moreButton, &openingButton);
        // A stop at poll 4 comes in the second poll of the wait, giving 2 x 100 = 200 ms. Stops at
        // polls 1 and 2 come before the first pause.
        user.OnPoll(c.poll, [&engine] { engine.RequestStop(); });
        // The guard from SetUp sits on the fixture's application, so this one needs its own.
        user.OnPoll(50, [] { throw std::runtime_error("the wait outlived the stop request"); });
        std::string error, abortText;
        ASSERT_EQ(engine.LoadScript(WriteScript("<wait message>\r\nx\r\n<set title>\r\nnever\r\n"), error), 0);
        // A stopped run returns ReadOk, which sets it apart from reaching an end command or the
        // end of the script.
        EXPECT_EQ(engine.Run(abortText), ReadOk);
        EXPECT_EQ(user.slept, c.slept) << c.poll;
        EXPECT_FALSE(engine.WaitingForNext);
        EXPECT_FALSE(nextButton.onClick) << "the hook is gone";
        EXPECT_EQ(titleLabel.caption, "");
    }
}

TEST_F(MessageCommands, WithoutABoundNextButtonNothingWaits) {
    Bind(&openingMemo, &messageMemo, nullptr, &openingButton);
    EXPECT_EQ(LoadAndRun("<wait message>\r\nx\r\n<wait button>\r\nCaption\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(app.slept, 0u);
    EXPECT_EQ(messageMemo.lines, (std::vector<std::string>{"x"}));
}

TEST_F(MessageCommands, AnUnboundMemoGetsNothingButWaitMessageStillWaits) {
    Bind(nullptr, nullptr, &nextButton, &openingButton);
    ClickNextWhenAsked();
    EXPECT_EQ(LoadAndRun("<set message>\r\na\r\n<wait message>\r\nb\r\nc\r\n<wait openingtext>\r\nd\r\n<end>\r\n"),
              ReadEndCommand);
    // The single entry belongs to the wait message command, which needs only the button. The
    // opening text command does not wait without its memo; if it did, nobody would click and the
    // guard from SetUp would throw.
    EXPECT_EQ(clickedCaptions, (std::vector<std::string>{"&Next >>"}));
}

// Puts the opening button on a panel and gives it a counting handler, because the command depends
// on both: it brings the parent panel to the front and calls the earlier handler when the wait is
// over.
class OpeningText : public MessageCommands {
protected:
    void SetUp() override {
        MessageCommands::SetUp();
        openingButton.parent = &aboutPanel;
        openingButton.onClick = [this] { ++firstButtonClicks; };
    }
    FakePanel aboutPanel;
    int firstButtonClicks = 0;
};

TEST_F(OpeningText, BringsTheAboutPanelToTheFrontAndCallsThePreviousHandlerAfterTheClick) {
    openingMemo.lines = {"old"};
    app.OnPoll(2, [this] {
        EXPECT_EQ(openingMemo.lines, (std::vector<std::string>{"Welcome", " ", "to the product"}));
        EXPECT_EQ(aboutPanel.broughtToFront, 1);
        EXPECT_TRUE(aboutPanel.visible);
        EXPECT_TRUE(script.WaitingForOpening);
        openingButton.Click();
        // The earlier handler is not run from within the click. It is called once the wait has
        // ended, so the count is still 0 here and 1 after the run.
        EXPECT_EQ(firstButtonClicks, 0) << "the click only ends the wait";
    });
    EXPECT_EQ(LoadAndRun("<wait openingtext>\r\nWelcome\r\n#emptyline\r\nto the product\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(firstButtonClicks, 1) << "the install panel is brought back";
    EXPECT_FALSE(script.WaitingForOpening);
    EXPECT_EQ(openingMemo.caretLine, 0);
    openingButton.Click();
    EXPECT_EQ(firstButtonClicks, 2) << "the button's own handler is back";
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(OpeningText, AButtonOnNoPanelBeepsComplainsAndStillWaits) {
    openingButton.parent = nullptr;
    // All polls of this run belong to the wait, so a click at poll 2 gives 200 ms. The missing
    // panel is reported but does not cancel the wait.
    app.OnPoll(2, [this] { openingButton.Click(); });
    EXPECT_EQ(LoadAndRun("<wait openingtext>\r\nHi\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(app.beeps, (std::vector<std::uint32_t>{0xFFFFFFFF}));
    EXPECT_EQ(app.messages,
              (std::vector<std::string>{"Illegal condition in Wait Opening text command: \rparent <> TPanel"}));
    EXPECT_EQ(app.slept, 200u);
    EXPECT_EQ(firstButtonClicks, 1);
}

TEST_F(OpeningText, NoWaitWithoutTheMemoOrTheButton) {
    Bind(nullptr, &messageMemo, &nextButton, &openingButton);
    EXPECT_EQ(LoadAndRun("<wait openingtext>\r\nHi\r\n<end>\r\n"), ReadEndCommand);
    Bind(&openingMemo, &messageMemo, &nextButton, nullptr);
    EXPECT_EQ(LoadAndRun("<wait openingtext>\r\nHi\r\n<end>\r\n"), ReadEndCommand);
    // The text comes from the second run, since the memo was not bound in the first. A missing
    // button prevents the wait but not the fill.
    EXPECT_EQ(openingMemo.lines, (std::vector<std::string>{"Hi"}));
    EXPECT_EQ(app.slept, 0u);
    EXPECT_EQ(firstButtonClicks, 0);
}

TEST_F(OpeningText, AnErrorInsideTheWaitPutsTheHandlerBackWithoutCallingIt) {
    app.OnPoll(2, [] { throw std::runtime_error("from a nested handler"); });
    EXPECT_THROW(LoadAndRun("<wait openingtext>\r\nHi\r\n<end>\r\n"), std::runtime_error);
    // The handler is called only after a wait that ends normally; an error restores it and nothing
    // more.
    EXPECT_EQ(firstButtonClicks, 0);
    openingButton.Click();
    EXPECT_EQ(firstButtonClicks, 1);
}

TEST_F(OpeningText, QuitEndsTheWait) {
    app.OnPoll(3, [this] { script.RequestStop(); });
    EXPECT_EQ(LoadAndRun("<wait openingtext>\r\nHi\r\n<set title>\r\nnever\r\n"), ReadOk);
    EXPECT_EQ(app.slept, 300u);
    EXPECT_EQ(titleLabel.caption, "");
}

class Sleep : public ScriptTest {};

TEST_F(Sleep, PausesInStepsOf100MillisecondsUpTo20Seconds) {
    // The pause is rounded up to whole steps of 100 ms and capped at 20000: 150 gives 200, and
    // $FF, which is 255, gives 300. The whole line must be a number that fits a signed 32-bit
    // integer, decimal with an optional sign or hexadecimal after $ without one. Anything else,
    // like zero and negative values, gives no pause.
    const struct {
        std::string parameter;
        unsigned slept;
    } cases[] = {
        {"150", 200},
        {"100", 100},
        {"1", 100},
        {"+250", 300},
        {"0", 0},
        {"-5", 0},
        {"-2147483648", 0},
        {"20000", 20000},
        {"20001", 20000},
        {"2147483647", 20000},
        {"$FF", 300},
        {"$ff", 300},
        {"$7FFFFFFF", 20000},
        {"$0", 0},
        {"0150", 200},
        {"2147483648", 0},
        {"$80000000", 0},
        {"99999999999999999999", 0},
        {"word", 0},
        {"$", 0},
        {"-", 0},
        {"+-5", 0},
        {"-$10", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"1.5", 0},
        {"$1G", 0},
        {"0x10", 0},
    };
    for (const auto& c : cases) {
        app.slept = 0;
        app.polls = 0;
        // The parameter is used again as the title, which shows that the next command runs after
        // every kind of value.
        EXPECT_EQ(LoadAndRun("<sleep>\r\n" + c.parameter + "\r\n<set title>\r\n" + c.parameter + "\r\n<end>\r\n"),
                  ReadEndCommand);
        EXPECT_EQ(app.slept, c.slept) << c.parameter;
        EXPECT_EQ(app.polls * 100, static_cast<int>(c.slept)) << "messages run at every step: " << c.parameter;
        EXPECT_EQ(titleLabel.caption, c.parameter);
        EXPECT_TRUE(app.messages.empty());
    }
}

TEST_F(Sleep, WithoutANumberNothingPauses) {
    for (const char* bytes : {"<sleep>\r\n", "<sleep>\r\n<end>\r\n"}) {  // end of script; a command line right after
        app.slept = 0;
        LoadAndRun(bytes);
        EXPECT_EQ(app.slept, 0u) << bytes;
    }
}

TEST_F(Sleep, MessagesRunBeforeEachStep) {
    // The poll comes before the pause of its step: nothing has been slept at poll 1, 100 ms at
    // poll 2, and 200 ms at the end.
    app.OnPoll(1, [this] { EXPECT_EQ(app.slept, 0u); });
    app.OnPoll(2, [this] { EXPECT_EQ(app.slept, 100u); });
    LoadAndRun("<sleep>\r\n200\r\n");
    EXPECT_EQ(app.slept, 200u);
}

TEST_F(Sleep, QuitDoesNotShortenThePauseButStopsTheRun) {
    // The stop comes in the third of ten steps. The remaining steps still run, and the request
    // takes effect before the next command.
    app.OnPoll(3, [this] { script.RequestStop(); });
    EXPECT_EQ(LoadAndRun("<sleep>\r\n1000\r\n<set title>\r\nnever\r\n"), ReadOk);
    EXPECT_EQ(app.slept, 1000u);
    EXPECT_EQ(titleLabel.caption, "");
}

}  // namespace
}  // namespace orvo::test
