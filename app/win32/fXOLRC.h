// Unit fXOLRC: TForm1, the tool's one window, and Form1, its object. Two fields and a button;
// a click runs the shared click flow with the save dialog and the message boxes.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "application_window.h"
#include "click_flow.h"
#include "form_design.h"
#include "owned_handles.h"
#include "save_dialog.h"

namespace xolrc::win32 {

// A control on the window; the window owns and destroys it.
struct ChildControl {
    HWND handle = nullptr;
};

class TForm1 {
public:
    // The window with the built-in run template, owned by the application window; created
    // hidden, at its designed place and size.
    explicit TForm1(ApplicationWindow& application);
    // The window with another template, held in eData1 until the window goes.
    TForm1(ApplicationWindow& application, std::span<const std::uint8_t> runTemplate);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window's components, as designed.
    ChildControl edtProgram;
    ChildControl edtCmdLine;
    ChildControl lblProgram;
    ChildControl lblCmdLine;
    ChildControl btnCreatePgm;
    ChildControl Label1;
    // The run template the window hands out: the built-in one, compiled into the program,
    // which lives as long as the window does.
    std::span<const std::uint8_t> eData1;
    SaveDialog SaveDialog1;

    void btnCreatePgmClick();

    HWND handle() const { return window_.get(); }
    ApplicationWindow& application() const { return application_; }

    // Called by the window procedure only.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // A component of the design and its control.
    struct PlacedComponent {
        const design::Component& design;
        ChildControl& control;
        int id;
    };
    std::array<PlacedComponent, 6> componentsInCreationOrder();
    void createComponents();
    void applyDesign(int dpi);
    void widenForGrownLabels();
    void followDpiChange(int dpi, const RECT& suggested);
    void restoreFocus();
    void hideRefusalTips();
    LRESULT handleCommand(WPARAM wParam, LPARAM lParam);

    ApplicationWindow& application_;
    // The fonts at the window's dpi.
    UniqueFont formFont_;
    UniqueFont label1Font_;
    int dpi_ = 96;
    // How much wider than designed the window was made for labels grown past their design.
    int widenedBy_ = 0;
    ClickFlow clickFlow_;
    // The control that had the focus last, given it back when the window is active again.
    HWND lastFocus_ = nullptr;
    UniqueWindow window_;  // last: destroyed before the fonts its controls use
};

// Creates Form1, shows it as the start-up request asks and runs the message loop until it
// is closed; gives the program's exit code.
int runForm1(ApplicationWindow& application, int showCommand);

}  // namespace xolrc::win32
