// The fixture of the in-process tests of TForm1: the application window and Form1 on it,
// created hidden; failed without an X display.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "application_window.h"
#include "fXOLRC.h"
#include "missing_prerequisite.h"
#include "window_test_support.h"

namespace xolrc::test {

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        XOLRC_REQUIRE_DISPLAY();
        application.emplace(::GetModuleHandleW(nullptr));
        form.emplace(*application);
    }

    std::optional<win32::ApplicationWindow> application;
    std::optional<win32::TForm1> form;
};

}  // namespace xolrc::test
