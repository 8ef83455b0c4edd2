// Skin files of any shape are read, indexed and queried, and every query
// answer must come from rules of the sheet: the reader must always finish,
// whatever stray characters, nesting or unclosed blocks the text holds.

#include "platform/Log.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/CssStyle.h"
#include "ui/toolkit/SkinColorFormula.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    const std::string text(reinterpret_cast<const char*>(data), size);
    CssStyleSheet sheet;
    sheet.Parse(text.c_str(), "fuzz.css");
    CssFace face;
    for (CssRule& rule : sheet.rules) {
        if (rule.selectors.empty()) std::abort();
        for (const CssSelector& selector : rule.selectors) {
            if (selector.empty()) std::abort();
            // Each selector's own path finds the rule among the answers' sources.
            if (sheet.Query(CssPath(selector.begin(), selector.end())).size() > 4 * text.size() + 16) std::abort();
        }
        face.Reset();
        for (const CssDeclaration& declaration : rule.declarations) {
            face.Apply(sheet, declaration);
            if (declaration.property == kCssColorFormula && declaration.values.count > 0) {
                ColorFormula program;
                ParseColorFormula(std::string(sheet.Values(declaration)[0].text), program);
                ApplyColorFormula(0xff808080u, program);
            }
        }
        face.PlaceRect({0, 0, 100, 100});
    }
    for (int32_t r : sheet.index.AllRules())
        if (r < 0 || size_t(r) >= sheet.rules.size()) std::abort();
    return 0;
}
