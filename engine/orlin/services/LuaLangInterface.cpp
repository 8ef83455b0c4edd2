#include "orlin/services/LuaLangInterface.h"

#include "orlin/services/LuaTokens.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

namespace {

const char* ColourName(LuaTokenClass kind) {
    switch (kind) {
    case LuaTokenClass::Keyword:
        return "keyword";
    case LuaTokenClass::String:
        return "string";
    case LuaTokenClass::Number:
        return "knownglobal";
    case LuaTokenClass::Comment:
        return "comment";
    case LuaTokenClass::Name:
    case LuaTokenClass::Other:
        break;
    }
    return "foreground";
}

} // namespace

LuaLangInterface::LuaLangInterface(ScriptEditor* owner, TTessarline*) : editor(owner) {}

std::string LuaLangInterface::WordAt(int32_t) {
    return {};
}

void LuaLangInterface::Parse() {
    if (editor == nullptr) return;
    editor->RemoveGutterIcon("");
    editor->annotations.clear();
    editor->styleRegions.clear();
    const Skin* skin = CurrentSkin();
    const std::vector<LuaToken> tokens = LexLua(editor->GetText());
    editor->styleRegions.reserve(tokens.size());
    for (const LuaToken& token : tokens)
        editor->styleRegions.push_back(
            {token.start, token.end, skin != nullptr ? skin->GetStyleColor(ColourName(token.kind)) : 0});
}
