// The click flow's window side on Qt. Paths and messages are UTF-8; the fields'
// texts leave as stored bytes, by the rule their validator already holds them to.
#include "form_click_flow_ui.h"

#include <QLineEdit>
#include <QString>

#include "error_box.h"
#include "fXOLRC.h"
#include "plain_message_box.h"
#include "stored_text.h"

namespace xolrc {

std::optional<std::string> FormClickFlowUi::askSaveFileName(const std::string& lastPath) {
    const std::optional<QString> chosen =
        form_.SaveDialog1.execute(form_, QString::fromStdString(lastPath));
    if (!chosen) {
        return std::nullopt;
    }
    return chosen->toStdString();
}

std::string FormClickFlowUi::programText() {
    return storedTextFromUtf8(form_.edtProgram->text().toStdString());
}

std::string FormClickFlowUi::cmdLineText() {
    return storedTextFromUtf8(form_.edtCmdLine->text().toStdString());
}

void FormClickFlowUi::showPlainMessage(const std::string& text) {
    xolrc::showPlainMessage(&form_, QString::fromStdString(text));
}

void FormClickFlowUi::showErrorBox(const std::string& text) {
    xolrc::showErrorBox(&form_, QString::fromStdString(text));
}

}  // namespace xolrc
