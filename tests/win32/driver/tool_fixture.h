// The fixture of the tests that work XOLRC.exe from outside: one tool process per test,
// started with the fixture's show command; skipped without an X display.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "tool_session.h"
#include "window_probe.h"

namespace xolrc::driver {

class ToolWindowTest : public ::testing::Test {
protected:
    // The show command the tool's WinMain gets; fixtures for other starts override it.
    virtual WORD showCommand() const { return SW_SHOWNORMAL; }

    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no X display (DISPLAY); scripts/test-windows.sh provides one";
        }
        tool_.emplace(showCommand());
        ASSERT_TRUE(tool_->started()) << "XOLRC.exe did not start or show its windows";
    }

    ToolSession& tool() { return *tool_; }
    const Form& form() const { return tool_->form(); }

private:
    std::optional<ToolSession> tool_;
};

}  // namespace xolrc::driver
