// The click flow's window side on Qt, and the button's click that runs it. Paths and
// messages are UTF-8; the fields' texts leave as stored bytes, by the rule their validator
// already holds them to.
#include "form_click_flow_ui.h"

#include <QLineEdit>
#include <QString>

#include "error_box.h"
#include "fXOLRC.h"
#include "plain_message_box.h"
#include "stored_text.h"

namespace xolrc {

template <>
std::optional<std::string> FormClickFlowUi<TForm1>::askSaveFileName(const std::string& lastPath) {
    const std::optional<QString> chosen =
        form_.SaveDialog1.execute(form_, QString::fromStdString(lastPath));
    if (!chosen) {
        return std::nullopt;
    }
    return chosen->toStdString();
}

template <>
std::string FormClickFlowUi<TForm1>::programText() {
    return storedTextFromUtf8(form_.edtProgram->text().toStdString());
}

template <>
std::string FormClickFlowUi<TForm1>::cmdLineText() {
    return storedTextFromUtf8(form_.edtCmdLine->text().toStdString());
}

template <>
void FormClickFlowUi<TForm1>::showPlainMessage(const std::string& text) {
    xolrc::showPlainMessage(&form_, QString::fromStdString(text));
}

template <>
void FormClickFlowUi<TForm1>::showErrorBox(const std::string& text) {
    xolrc::showErrorBox(&form_, QString::fromStdString(text));
}

void TForm1::btnCreatePgmClick() {
    FormClickFlowUi ui(*this);
    clickFlow_.run(ui);  // shows its own messages; never throws
}

}  // namespace xolrc
