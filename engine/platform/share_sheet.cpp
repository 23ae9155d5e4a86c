/*
 * Declines each share offer by returning false and ignores both strings.
 */
#include "engine/platform/share_sheet.h"

namespace engine {

bool offerShare(const std::string&, const std::string&) { return false; }

}  // namespace engine
