// The click flow's view of TForm1, and the button's click that runs it.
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
}  // namespace xolrc::win32

namespace xolrc {

using win32::TForm1;

template <>
std::optional<std::string> FormClickFlowUi<TForm1>::askSaveFileName(const std::string& lastPath) {
    return form_.SaveDialog1.execute(form_.handle(), lastPath);
}

template <>
std::string FormClickFlowUi<TForm1>::programText() {
    return win32::storedTextFromWide(win32::windowText(form_.edtProgram.handle));
}

template <>
std::string FormClickFlowUi<TForm1>::cmdLineText() {
    return win32::storedTextFromWide(win32::windowText(form_.edtCmdLine.handle));
}

template <>
void FormClickFlowUi<TForm1>::showPlainMessage(const std::string& text) {
    win32::showPlainMessageBox(form_.application().instance(), form_.handle(),
                               win32::wideFromUtf8Lenient(text));
}

template <>
void FormClickFlowUi<TForm1>::showErrorBox(const std::string& text) {
    win32::showErrorBox(form_.application().handle(), form_.handle(),
                        win32::wideFromUtf8Lenient(text));
}

void TForm1::btnCreatePgmClick() {
    FormClickFlowUi ui(*this);
    clickFlow_.run(ui);
}

}  // namespace xolrc
