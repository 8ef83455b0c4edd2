#include "datalayer/EditorTranslation.h"

#include <utility>

namespace {

TTextLookup& Lookup() {
    static TTextLookup lookup;
    return lookup;
}

} // namespace

void SetTextLookup(TTextLookup lookup) { Lookup() = std::move(lookup); }

// The C-text form looks the empty text up like any other key.
std::string tr(const char* text) {
    std::string given(text ? text : "");
    if (!Lookup()) return given;
    return Lookup()(given);
}

std::string tr(const std::string& text) {
    if (text.empty() || !Lookup()) return text;
    return Lookup()(text);
}
