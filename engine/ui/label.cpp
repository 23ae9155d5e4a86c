/*
 * Turns a label's text and style fields into the runs that get laid out, and publishes those
 * fields by name for reflection.
 */
#include "engine/ui/label.h"

namespace engine {

std::vector<TextRun> Label::runs() const {
    TextStyle base{bold, color, fontSize};
    if (richText) return parseRichText(text, base);
    // Empty plain text gives no runs, matching what parseRichText returns for empty markup.
    if (text.empty()) return {};
    return {TextRun{text, base}};
}

void Label::reflect(TypeBuilder<Label>& type) {
    type.field("text", &Label::text)
        .field("fontSize", &Label::fontSize)
        .field("color", &Label::color)
        .field("alignment", &Label::alignment)
        .field("bold", &Label::bold)
        .field("richText", &Label::richText)
        .field("fit", &Label::fit)
        .operation("SetText", &Label::SetText);
}

}  // namespace engine
