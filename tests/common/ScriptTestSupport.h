#pragma once
// An engine bound to fake controls, and script files written to a scratch folder.

#include "FakeUi.h"
#ifndef _WIN32
#include "platform/sys/SysFake.h"
#endif
#include "script/OrvoScript3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvo::test {

// The native build's OS double starts each test afresh; on Windows the system is real.
inline void ResetSystemDouble() {
#ifndef _WIN32
    sys::fake::Reset();
#endif
}

// The install log, kept in memory.
class RecordedLog final : public EventLog {
public:
    void Write(const std::string& event) override { lines.push_back(event); }
    std::vector<std::string> lines;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSystemDouble();
        script.BindControls(&openingMemo, &messageMemo, &promptLabel, &titleLabel, &editBox, &nextButton,
                            &quitButton, &moreButton, &openingButton);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ResetSystemDouble();
    }

    // Writes the bytes as a script file and returns its path.
    std::string WriteScript(const std::string& bytes) {
        std::filesystem::create_directories(folder);
        const auto path = folder / ("script" + std::to_string(++files) + ".script");
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Loads the bytes as the script (lines end in CR LF when written with "\r\n").
    void Load(const std::string& bytes) {
        std::string error;
        ASSERT_EQ(script.LoadScript(WriteScript(bytes), error), 0) << error;
    }

    // Loads and runs the script; returns the final ReadResult.
    int LoadAndRun(const std::string& bytes) {
        Load(bytes);
        std::string abortText;
        return script.Run(abortText);
    }

    FakeApplication app;
    FakeMemo openingMemo, messageMemo;
    FakeLabel promptLabel, titleLabel;
    FakeEdit editBox;
    FakeButton nextButton, quitButton, moreButton, openingButton;
    FakeDialogFactory dialogs;
    TOrvoScript script{app, dialogs};
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("orvo-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    int files = 0;
};

}  // namespace orvo::test
