// What the click flow asks of a front-end's window, TForm1: its save dialog, its fields'
// texts as stored bytes, and its plain message box and error box. Each front-end defines the
// five for its own TForm1 in its form_click_flow_ui.cpp, where TForm1::btnCreatePgmClick runs
// the flow with them.
#pragma once

#include <optional>
#include <string>

#include "click_flow.h"

namespace xolrc {

template <typename Form>
class FormClickFlowUi final : public ClickFlowUi {
public:
    explicit FormClickFlowUi(Form& form) : form_(form) {}

    std::optional<std::string> askSaveFileName(const std::string& lastPath) override;
    std::string programText() override;
    std::string cmdLineText() override;
    void showPlainMessage(const std::string& text) override;
    void showErrorBox(const std::string& text) override;

private:
    Form& form_;
};

}  // namespace xolrc
