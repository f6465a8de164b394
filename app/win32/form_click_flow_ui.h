// What the click flow asks of the Win32 window: SaveDialog1, the fields' texts in the ANSI
// code page, the plain message box and the error box.
#pragma once

#include "click_flow.h"

namespace xolrc::win32 {

class TForm1;

class FormClickFlowUi final : public ClickFlowUi {
public:
    explicit FormClickFlowUi(TForm1& form) : form_(form) {}

    std::optional<std::string> askSaveFileName(const std::string& lastPath) override;
    std::string programText() override;
    std::string cmdLineText() override;
    void showPlainMessage(const std::string& text) override;
    void showErrorBox(const std::string& text) override;

private:
    TForm1& form_;
};

}  // namespace xolrc::win32
