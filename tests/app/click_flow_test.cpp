// The click flow over a recording fake window: what is asked, written and shown
// for a cancelled dialog, a success, the two not-found outcomes and file errors.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "click_flow.h"
#include "fault_injecting_file_system.h"
#include "file_bytes.h"
#include "gtest_printers.h"
#include "run_template.h"
#include "stored_code_page.h"
#include "stored_text.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

// A window that answers the dialog from its own script and records everything the
// flow asks it to show.
struct FakeUi final : ClickFlowUi {
    std::deque<std::optional<std::string>> dialogAnswers;
    std::string program;
    std::string cmdLine;
    bool textsCannotBeConverted = false;

    std::vector<std::string> offeredPaths;
    std::vector<std::string> plainMessages;
    std::vector<std::string> errorBoxes;

    std::optional<std::string> askSaveFileName(const std::string& lastPath) override {
        offeredPaths.push_back(lastPath);
        if (dialogAnswers.empty()) {
            throw std::logic_error("the dialog was shown more often than scripted");
        }
        std::optional<std::string> answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    std::string programText() override {
        // As a front-end does when a field holds a character the code page lacks.
        return textsCannotBeConverted ? storedTextFromUtf8("\u4E2D") : program;
    }
    std::string cmdLineText() override { return cmdLine; }
    void showPlainMessage(const std::string& text) override { plainMessages.push_back(text); }
    void showErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
};

class ClickFlowTest : public ::testing::Test {
protected:
    std::string pathOf(const std::string& fileName) const {
        return test::utf8Path(dir_.file(fileName));
    }
    bool folderIsEmpty() const { return std::filesystem::is_empty(dir_.path()); }

    test::TempDir dir_;
    FakeUi ui_;
};

TEST_F(ClickFlowTest, CancelWritesNothingShowsNothingAndKeepsTheLastPath) {
    ClickFlow flow(runTemplate(), platformFileSystem());
    ui_.dialogAnswers = {std::nullopt, std::string()};  // cancelled; ended without a name

    EXPECT_EQ(flow.run(ui_), std::nullopt);
    EXPECT_EQ(flow.run(ui_), std::nullopt);

    EXPECT_EQ(ui_.offeredPaths, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(flow.lastPath(), "");
    EXPECT_TRUE(ui_.plainMessages.empty());
    EXPECT_TRUE(ui_.errorBoxes.empty());
    EXPECT_TRUE(folderIsEmpty());

    // After a confirmed dialog, a cancelled one leaves its path in place.
    const std::string first = pathOf("first.RUN");
    ui_.dialogAnswers = {first, std::nullopt, first};
    EXPECT_EQ(flow.run(ui_), Outcome::done);
    EXPECT_EQ(flow.run(ui_), std::nullopt);
    EXPECT_EQ(flow.lastPath(), first);
    EXPECT_EQ(flow.run(ui_), Outcome::done);
    EXPECT_EQ(ui_.offeredPaths, (std::vector<std::string>{"", "", "", first, first}));
}

TEST_F(ClickFlowTest, DoneShowsNothingAndWritesTheFieldTexts) {
    ClickFlow flow(runTemplate(), platformFileSystem());
    const std::string path = pathOf("prog.RUN");
    ui_.dialogAnswers = {path};
    ui_.program = "EDIT.COM";
    ui_.cmdLine = "/H caf\xE9";

    EXPECT_EQ(flow.run(ui_), Outcome::done);

    EXPECT_TRUE(ui_.plainMessages.empty());
    EXPECT_TRUE(ui_.errorBoxes.empty());
    const test::Bytes bytes = test::readFileBytes(test::pathFromUtf8(path));
    ASSERT_EQ(bytes.size(), 3773u);
    EXPECT_EQ(std::string(bytes.begin() + 1821, bytes.begin() + 1861),
              "EDIT.COM" + std::string(32, ' '));
    EXPECT_EQ(std::string(bytes.begin() + 1865, bytes.begin() + 1945),
              "/H caf\xE9" + std::string(73, ' '));
}

TEST_F(ClickFlowTest, NotFoundShowsOnlyTheGeneratorsMessage) {
    struct Case {
        std::string runTemplate;
        Outcome outcome;
        std::string message;
    };
    const Case cases[] = {
        {"no placeholder", Outcome::programPlaceholderNotFound,
         "ERROR - Program is corrupted.  Placeholder not found. (P)"},
        {std::string(40, 'P') + "|", Outcome::cmdLinePlaceholderNotFound,
         "ERROR - Program is corrupted.  Placeholder not found. (C)"},
    };
    for (const Case& c : cases) {
        FakeUi ui;
        ClickFlow flow(test::asSpan(c.runTemplate), platformFileSystem());
        ui.dialogAnswers = {pathOf("corrupt.RUN")};

        EXPECT_EQ(flow.run(ui), c.outcome);
        EXPECT_EQ(ui.plainMessages, std::vector<std::string>{c.message});
        EXPECT_TRUE(ui.errorBoxes.empty());
    }
}

TEST_F(ClickFlowTest, FileErrorGoesToTheErrorBoxAndThePathIsOfferedAgain) {
    ClickFlow flow(runTemplate(), platformFileSystem());
    const std::string path = test::utf8Path(dir_.file("missing") / "prog.RUN");
    ui_.dialogAnswers = {path, path};

    EXPECT_EQ(flow.run(ui_), std::nullopt);
    EXPECT_EQ(ui_.errorBoxes, std::vector<std::string>{"Cannot create file " + path + "."});
    EXPECT_TRUE(ui_.plainMessages.empty());
    EXPECT_EQ(flow.lastPath(), path);

    EXPECT_EQ(flow.run(ui_), std::nullopt);
    EXPECT_EQ(ui_.offeredPaths, (std::vector<std::string>{"", path}));
    EXPECT_TRUE(folderIsEmpty());
}

TEST_F(ClickFlowTest, EachFileErrorTextIsShownWithItsFullStop) {
    struct Case {
        test::FileCall failing;
        std::string shown;  // with "<path>" for the chosen path
    };
    const Case cases[] = {
        {test::FileCall::createOrReplace, "Cannot create file <path>."},
        {test::FileCall::openExisting, "Cannot open file <path>."},
        {test::FileCall::write, "Stream write error."},
        {test::FileCall::read, "Stream read error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::fileCallName(c.failing));
        const std::string path = pathOf("faulty.RUN");
        std::string shown = c.shown;
        if (const auto at = shown.find("<path>"); at != std::string::npos) {
            shown.replace(at, 6, path);
        }
        // Find the number of the first call of the kind, then fail exactly that one.
        std::size_t failAt = 0;
        {
            test::FaultInjectingFileSystem probe(platformFileSystem());
            ClickFlow flow(runTemplate(), probe);
            FakeUi ui;
            ui.dialogAnswers = {path};
            ASSERT_EQ(flow.run(ui), Outcome::done);
            for (std::size_t i = 0; i < probe.calls().size() && failAt == 0; ++i) {
                if (probe.calls()[i].call == c.failing) failAt = i + 1;
            }
        }
        ASSERT_NE(failAt, 0u);
        test::FaultInjectingFileSystem fileSystem(platformFileSystem());
        fileSystem.failCall(failAt);
        ClickFlow flow(runTemplate(), fileSystem);
        FakeUi ui;
        ui.dialogAnswers = {path};

        EXPECT_EQ(flow.run(ui), std::nullopt);
        EXPECT_EQ(ui.errorBoxes, std::vector<std::string>{shown});
        EXPECT_TRUE(ui.plainMessages.empty());
        EXPECT_EQ(fileSystem.openHandles(), 0);
        EXPECT_EQ(flow.lastPath(), path);
    }
}

// A field text the code page cannot hold is reported like any other error, before
// anything is written.
TEST_F(ClickFlowTest, UnconvertibleTextIsAnErrorBoxAndWritesNothing) {
    ClickFlow flow(runTemplate(), platformFileSystem());
    ui_.dialogAnswers = {pathOf("text.RUN")};
    ui_.textsCannotBeConverted = true;

    EXPECT_EQ(flow.run(ui_), std::nullopt);
    ASSERT_EQ(ui_.errorBoxes.size(), 1u);
    // Named by the field it came from, as a sentence.
    EXPECT_EQ(ui_.errorBoxes[0],
              "Program: The character \"\u4E2D\" (U+4E2D) cannot be written in code page " +
                  std::to_string(storedCodePageNumber()) + ".");
    EXPECT_TRUE(ui_.plainMessages.empty());
    EXPECT_TRUE(folderIsEmpty());
}

}  // namespace
}  // namespace xolrc
