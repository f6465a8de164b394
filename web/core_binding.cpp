// What the page's script calls in the core: the fields' input rule with the refusal hint's
// words, one click's run program written in memory, the error box's text for a failure of
// the browser's save step, and the form's design. Texts travel as UTF-8 with their length
// (a text may hold U+0000); each call gives a result the script reads and then frees.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "click_flow.h"
#include "error_text.h"
#include "field_input.h"
#include "file_error.h"
#include "form_design.h"
#include "memory_file_system.h"
#include "refusal_hint.h"
#include "run_template.h"
#include "stored_text.h"

namespace {

// What a call gives back. status is the call's own (see each call); text and title are
// UTF-8, bytes a run program's.
struct WebResult {
    int status = 0;
    bool replacesPreceding = false;
    std::string text;
    std::string title;
    std::vector<std::uint8_t> bytes;
};

std::string_view textAt(const char* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(data, size);
}

// One click with the file name already chosen: the dialog gives that name, the fields their
// stored texts, and the boxes keep what they were asked to show.
class ChosenFileUi final : public xolrc::ClickFlowUi {
public:
    ChosenFileUi(std::string fileName, std::string_view program, std::string_view cmdLine)
        : fileName_(std::move(fileName)), program_(program), cmdLine_(cmdLine) {}

    std::optional<std::string> askSaveFileName(const std::string&) override { return fileName_; }
    std::string programText() override { return xolrc::storedTextFromUtf8(program_); }
    std::string cmdLineText() override { return xolrc::storedTextFromUtf8(cmdLine_); }
    void showPlainMessage(const std::string& text) override { plainMessage = text; }
    void showErrorBox(const std::string& text) override { errorText = text; }

    std::optional<std::string> plainMessage;
    std::optional<std::string> errorText;

private:
    std::string fileName_;
    std::string_view program_;
    std::string_view cmdLine_;
};

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string designJson() {
    namespace design = xolrc::design;
    std::string json = "{\"caption\":";
    appendJsonString(json, design::kForm1.caption);
    json += ",\"components\":[";
    bool first = true;
    for (const design::Component* component : design::kStoredOrder) {
        json += first ? "{" : ",{";
        first = false;
        json += "\"name\":";
        appendJsonString(json, component->name);
        json += ",\"caption\":";
        appendJsonString(json, component->caption);
        json += ",\"maxLength\":" + std::to_string(component->maxLength);
        json += ",\"tabOrder\":" +
                (component->tabOrder ? std::to_string(*component->tabOrder) : "null");
        json += '}';
    }
    json += "],\"saveDialog\":{\"defaultExtension\":";
    appendJsonString(json, design::kSaveDialog1.defaultExtension);
    json += ",\"filter\":";
    appendJsonString(json, design::kSaveDialog1.filter);
    json += ",\"nameCapacity\":" + std::to_string(design::kSaveDialog1.nameCapacity) + "}}";
    return json;
}

}  // namespace

extern "C" {

// status 0: the text goes in as `text` (composed), replacing the character before the
// insertion point when replacesPreceding; status 1: refused, `title` and `text` are the hint.
EMSCRIPTEN_KEEPALIVE WebResult* xolrc_web_field_input(const char* preceding,
                                                      std::size_t precedingSize,
                                                      const char* incoming,
                                                      std::size_t incomingSize, int pasted) {
    auto* result = new WebResult;
    const xolrc::TextEntry entry = pasted ? xolrc::TextEntry::pasted : xolrc::TextEntry::typed;
    xolrc::FieldInput input =
        xolrc::fieldInput(textAt(preceding, precedingSize), textAt(incoming, incomingSize), entry);
    if (input.refused) {
        xolrc::RefusalHint hint = xolrc::refusalHint(*input.refused, pasted != 0);
        result->status = 1;
        result->title = std::move(hint.title);
        result->text = std::move(hint.text);
    } else {
        result->replacesPreceding = input.replacesPreceding;
        result->text = std::move(input.insert);
    }
    return result;
}

// One click for the chosen file name. status 0: done, `bytes` is the run program; 1: the
// generator's plain message in `text`, `bytes` what the file holds then; 2: the error box's
// text in `text`, no bytes.
EMSCRIPTEN_KEEPALIVE WebResult* xolrc_web_create(const char* fileName, std::size_t fileNameSize,
                                                 const char* program, std::size_t programSize,
                                                 const char* cmdLine, std::size_t cmdLineSize) {
    auto* result = new WebResult;
    const std::string name(textAt(fileName, fileNameSize));
    xolrc::web::MemoryFileSystem files;
    ChosenFileUi ui(name, textAt(program, programSize), textAt(cmdLine, cmdLineSize));
    xolrc::ClickFlow flow(xolrc::runTemplate(), files);
    flow.run(ui);
    if (ui.errorText) {
        result->status = 2;
        result->text = *ui.errorText;
        return result;
    }
    result->status = ui.plainMessage ? 1 : 0;
    result->text = ui.plainMessage.value_or("");
    result->bytes = files.contents(name).value_or(std::vector<std::uint8_t>{});
    return result;
}

// The error box's text for a failure of the browser's own save step. kind 0: the file could
// not be created; 1: the bytes could not all be written.
EMSCRIPTEN_KEEPALIVE WebResult* xolrc_web_file_error_text(int kind, const char* fileName,
                                                          std::size_t fileNameSize) {
    auto* result = new WebResult;
    const std::string message =
        kind == 0 ? xolrc::cannotCreateFileMessage(std::string(textAt(fileName, fileNameSize)))
                  : std::string(xolrc::kStreamWriteError);
    result->text = xolrc::errorBoxText(message);
    return result;
}

// The form's design as JSON, for checking the page against it.
EMSCRIPTEN_KEEPALIVE WebResult* xolrc_web_design() {
    auto* result = new WebResult;
    result->text = designJson();
    return result;
}

EMSCRIPTEN_KEEPALIVE int xolrc_web_status(const WebResult* result) {
    return result->status;
}
EMSCRIPTEN_KEEPALIVE int xolrc_web_replaces_preceding(const WebResult* result) {
    return result->replacesPreceding ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* xolrc_web_text(const WebResult* result) {
    return result->text.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t xolrc_web_text_size(const WebResult* result) {
    return result->text.size();
}
EMSCRIPTEN_KEEPALIVE const char* xolrc_web_title(const WebResult* result) {
    return result->title.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t xolrc_web_title_size(const WebResult* result) {
    return result->title.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* xolrc_web_bytes(const WebResult* result) {
    return result->bytes.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t xolrc_web_bytes_size(const WebResult* result) {
    return result->bytes.size();
}
EMSCRIPTEN_KEEPALIVE void xolrc_web_free(WebResult* result) {
    delete result;
}

}  // extern "C"
