#include "datalayer/EditorTranslation.h"

#include <utility>

namespace {

TTextLookup& Lookup() {
    static TTextLookup lookup;
    return lookup;
}

} // namespace

void SetTextLookup(TTextLookup lookup) { Lookup() = std::move(lookup); }

std::string tr(const char* text) { return tr(std::string(text ? text : "")); }

std::string tr(const std::string& text) { return Lookup() ? Lookup()(text) : text; }
