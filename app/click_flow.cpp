// The click flow: dialog, generator, messages.
#include "click_flow.h"

#include <cctype>
#include <exception>
#include <string_view>

#include "code_page.h"
#include "error_text.h"
#include "form_design.h"

namespace xolrc {
namespace {

// A field's stored text. Should a field ever hold text the stored-text rule refuses, the
// error names the field by its label and begins as a sentence does.
std::string storedFieldText(ClickFlowUi& ui, std::string (ClickFlowUi::*text)(),
                            std::string_view label) {
    try {
        return (ui.*text)();
    } catch (const TextConversionError& error) {
        std::string reason = error.what();
        if (!reason.empty()) {
            reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        }
        throw TextConversionError(std::string(label) + ": " + reason);
    }
}

}  // namespace

std::optional<Outcome> ClickFlow::run(ClickFlowUi& ui) {
    try {
        const std::optional<std::string> path = ui.askSaveFileName(lastPath_);
        if (!path || path->empty()) {
            return std::nullopt;  // cancelled: nothing written, nothing shown
        }
        // Remembered before writing, so a failed write still offers this path again.
        lastPath_ = *path;
        const std::string program =
            storedFieldText(ui, &ClickFlowUi::programText, design::lblProgram.caption);
        const std::string cmdLine =
            storedFieldText(ui, &ClickFlowUi::cmdLineText, design::lblCmdLine.caption);
        return createRunProgram(
            *path, program, cmdLine, runTemplate_,
            [&ui](const std::string& message) { ui.showPlainMessage(message); }, fileSystem_);
    } catch (const std::exception& error) {
        // The application's default error handling: the error box, then on.
        ui.showErrorBox(errorBoxText(error.what()));
    }
    return std::nullopt;
}

}  // namespace xolrc
