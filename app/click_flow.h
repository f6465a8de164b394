// What a click on "Create VEQ Program" does, independent of the window toolkit:
// ask for the file, run the generator, show what comes back. Each front-end
// implements ClickFlowUi; the flow itself holds the one piece of state, the path
// of the last confirmed dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "file_layer.h"
#include "run_generator.h"

namespace xolrc {

class ClickFlowUi {
public:
    virtual ~ClickFlowUi() = default;

    // Shows the save dialog modally, opening with lastPath (UTF-8, empty the
    // first time). The chosen full path, or nullopt when it ended without one.
    virtual std::optional<std::string> askSaveFileName(const std::string& lastPath) = 0;
    // The fields' texts as code-page bytes.
    virtual std::string programText() = 0;
    virtual std::string cmdLineText() = 0;
    // The plain message box; returns once it is dismissed.
    virtual void showPlainMessage(const std::string& text) = 0;
    // The application's error box, with the text as it is to be shown.
    virtual void showErrorBox(const std::string& text) = 0;
};

class ClickFlow {
public:
    ClickFlow(std::span<const std::uint8_t> runTemplate, FileSystem& fileSystem)
        : runTemplate_(runTemplate), fileSystem_(fileSystem) {}

    // One click. Returns the generator's outcome, or nullopt when the dialog was
    // cancelled or an error was shown. Never throws.
    std::optional<Outcome> run(ClickFlowUi& ui);

    const std::string& lastPath() const { return lastPath_; }

private:
    std::span<const std::uint8_t> runTemplate_;
    FileSystem& fileSystem_;
    std::string lastPath_;
};

}  // namespace xolrc
