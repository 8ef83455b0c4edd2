#include "data/schema/GameSchemaTable.h"

namespace gameschema {
namespace {

constexpr const char* kXmlNames[] = {
#define GAME_XML_NAME(id, name) #name,
#include "data/schema/GameXmlNames.inc"
#undef GAME_XML_NAME
};

// The registry numbers names by position, so the list must run without gaps.
constexpr bool IdsRunWithoutGaps() {
    int expected = kFirstXmlId;
#define GAME_XML_NAME(id, name)                                                                              \
    if (id != expected++) return false;
#include "data/schema/GameXmlNames.inc"
#undef GAME_XML_NAME
    return expected == kLastXmlId + 1;
}
static_assert(IdsRunWithoutGaps());

} // namespace

std::span<const char* const> XmlNames() {
    return kXmlNames;
}

} // namespace gameschema
