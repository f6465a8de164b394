// The click flow's view of TForm1.
#include "form_click_flow_ui.h"

#include <string>

#include "ansi_text.h"
#include "error_box.h"
#include "fXOLRC.h"
#include "plain_message_box.h"
#include "win32_text.h"

namespace xolrc::win32 {
namespace {

std::wstring windowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace

std::optional<std::string> FormClickFlowUi::askSaveFileName(const std::string& lastPath) {
    return form_.SaveDialog1.execute(form_.handle(), lastPath);
}

std::string FormClickFlowUi::programText() {
    return storedTextFromWide(windowText(form_.edtProgram.handle));
}

std::string FormClickFlowUi::cmdLineText() {
    return storedTextFromWide(windowText(form_.edtCmdLine.handle));
}

void FormClickFlowUi::showPlainMessage(const std::string& text) {
    showPlainMessageBox(form_.application().instance(), form_.handle(), wideFromUtf8Lenient(text));
}

void FormClickFlowUi::showErrorBox(const std::string& text) {
    win32::showErrorBox(form_.application().handle(), form_.handle(), wideFromUtf8Lenient(text));
}

}  // namespace xolrc::win32
