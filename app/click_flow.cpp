// The click flow: dialog, generator, messages.
#include "click_flow.h"

#include <exception>

#include "error_text.h"

namespace xolrc {

std::optional<Outcome> ClickFlow::run(ClickFlowUi& ui) {
    try {
        const std::optional<std::string> path = ui.askSaveFileName(lastPath_);
        if (!path || path->empty()) {
            return std::nullopt;  // cancelled: nothing written, nothing shown
        }
        // Remembered before writing, so a failed write still offers this path again.
        lastPath_ = *path;
        return createRunProgram(
            *path, ui.programText(), ui.cmdLineText(), runTemplate_,
            [&ui](const std::string& message) { ui.showPlainMessage(message); }, fileSystem_);
    } catch (const std::exception& error) {
        // The application's default error handling: the error box, then on.
        ui.showErrorBox(errorBoxText(error.what()));
    }
    return std::nullopt;
}

}  // namespace xolrc
