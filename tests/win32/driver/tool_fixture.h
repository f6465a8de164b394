// The fixture of the tests that work XOLRC.exe from outside: one tool process per test,
// started with the fixture's show command; failed without an X display.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "display_required.h"
#include "missing_prerequisite.h"
#include "tool_session.h"
#include "window_probe.h"

namespace xolrc::driver {

class ToolWindowTest : public ::testing::Test {
protected:
    // The show command the tool's WinMain gets; fixtures for other starts override it.
    virtual WORD showCommand() const { return SW_SHOWNORMAL; }

    void SetUp() override {
        XOLRC_REQUIRE_DISPLAY();
        tool_.emplace(showCommand());
        ASSERT_TRUE(tool_->started()) << "XOLRC.exe did not start or show its windows";
        if (startsInFront()) {
            ASSERT_TRUE(tool_->inFront())
                << "XOLRC.exe did not come to the front: " << tool_->describeFocus();
        }
    }

    // A start that shows the window active; the tests type only once it is in front.
    bool startsInFront() const {
        const WORD command = showCommand();
        return command != SW_SHOWMINNOACTIVE && command != SW_SHOWMINIMIZED &&
               command != SW_MINIMIZE && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
               command != SW_HIDE;
    }

    ToolSession& tool() { return *tool_; }
    const Form& form() const { return tool_->form(); }

private:
    std::optional<ToolSession> tool_;
};

}  // namespace xolrc::driver
