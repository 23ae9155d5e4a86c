// Colour fields in designer data: HTML colour strings or [r, g, b(, a)].
#include "engine/core/field_codec.h"
#include "engine/platform/html_color.h"

namespace engine {

// Strings go through the HTML colour parser and lists are read number by number; either way out is
// assigned only at the end. List values are taken as they are, without clamping.
void FieldCodec<Color>::read(const Json& v, Color& out, ReadContext& c) {
    if (v.is_string()) {
        Color parsed;
        if (!parseHtmlColor(v.get<std::string>(), parsed)) c.fail("\"" + v.get<std::string>() + "\" is not a colour");
        out = parsed;
        return;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        c.fail("expected a colour (\"#RRGGBB\", a colour name or [r, g, b, a]), found " + describeJsonType(v));
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    float n[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) c.fail("expected numbers in the colour list");
        n[i] = v[i].get<float>();
    }
    out = {n[0], n[1], n[2], n[3]};
}

// Writes four numbers whatever the input form was, so a colour read from a string is saved as a
// list.
Json FieldCodec<Color>::write(Color v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace engine
