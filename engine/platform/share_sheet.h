// The system's share sheet: hands a text to whatever the user picks to send it with. The
// browser build opens the page's share sheet where the browser has one (phones do) and copies
// the text to the clipboard otherwise; the desktop build has neither.
#pragma once

#include <string>

namespace engine {

// True when the text was handed over (to a share sheet or the clipboard); false when this
// build has no way to share it, and the caller keeps its own record.
bool offerShare(const std::string& subject, const std::string& body);

}  // namespace engine
