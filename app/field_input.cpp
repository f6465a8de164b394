// The fields' input rule over the core's stored-text rule.
#include "field_input.h"

#include "canonical_composition.h"
#include "code_page.h"
#include "stored_text.h"
#include "utf8.h"

namespace xolrc {
namespace {

bool beginsWithCombiningMark(std::string_view utf8) {
    const std::optional<Utf8Sequence> first = utf8.empty() ? std::nullopt : utf8SequenceAt(utf8, 0);
    return first && isCombiningMark(first->codePoint);
}

// Bytes that are not UTF-8 never reach here from a field, whose texts are UTF-16; should they,
// they are refused as the replacement character, which no code page holds.
StoredTextReading reading(std::string_view utf8) {
    try {
        return readForStorage(utf8);
    } catch (const TextConversionError&) {
        StoredTextReading refused;
        refused.refused = "\xEF\xBF\xBD";
        return refused;
    }
}

}  // namespace

std::string_view upToFirstLineBreak(std::string_view utf8) {
    return utf8.substr(0, utf8.find_first_of("\r\n"));
}

bool beginsWithLineBreak(std::string_view utf8) {
    return !utf8.empty() && (utf8.front() == '\r' || utf8.front() == '\n');
}

RefusalHint leadingLineBreakHint() {
    return {"Nothing pasted", "Nothing was pasted: the text begins with a line break."};
}

FieldInput fieldInput(std::string_view preceding, std::string_view incoming, TextEntry entry) {
    const std::string_view text =
        entry == TextEntry::pasted ? upToFirstLineBreak(incoming) : incoming;
    FieldInput input;
    if (!preceding.empty() && beginsWithCombiningMark(text)) {
        // The marks belong to the character before them: judged, and composed, with it.
        StoredTextReading joined = reading(std::string(preceding) + std::string(text));
        input.refused = std::move(joined.refused);
        input.replacesPreceding = !input.refused;
        input.insert = input.refused ? std::string() : std::move(joined.composed);
        return input;
    }
    StoredTextReading alone = reading(text);
    input.refused = std::move(alone.refused);
    input.insert = input.refused ? std::string() : std::move(alone.composed);
    return input;
}

}  // namespace xolrc
