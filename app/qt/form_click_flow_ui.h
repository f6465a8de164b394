// What the click flow asks of the window, done with TForm1's fields, SaveDialog1
// and the unit's message boxes.
#pragma once

#include "click_flow.h"

namespace xolrc {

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

}  // namespace xolrc
