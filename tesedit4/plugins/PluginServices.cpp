/*
 * Connects plug-in scripts to the editor's message box, action parts and text table. Compiled
 * plug-ins arrive through the installed host and Lua ones through TranslationLua; both end in
 * AddPluginTranslation. That function records what each text replaced, and the record is shared
 * state: taking back replays it, forgetting drops it.
 */
#include "plugins/PluginServices.h"

#include "application/GuiLanguageTable.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "lua/LuaApi.h"
#include "orlin/runtime/EditorNatives.h"
#include "platform/TConfigFile.h"
#include "plugins/ActionPartDeclaration.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

class TEditorNativesHost : public EditorNativesHost {
public:
    void Message(const std::string& title, const std::string& message) override {
        BaseContainer* root = GlobalRootContainer();
        if (root == nullptr) return;
        // The captions are process-wide; nothing else may have set them yet.
        SetDialogButtonTexts(tr("OK"), tr("ButtonYes"), tr("ButtonNo"));
        auto* box = new MessageDialog(message, title, false);
        // The handler is empty because a message has no answer to pass back to the script.
        box->ShowModal(root, [](char) {});
    }
    void RegisterActionPart(const std::string& name, void* action) override {
        RegisterScriptActionPart(name, static_cast<const or_ActionPartConfig*>(action));
    }
    void Translation(int32_t langid, const std::string& name, const std::string& translation) override {
        AddPluginTranslation(langid, name, translation);
    }
};

// Each translation's key and the text it replaced (none: a new key).
std::vector<std::pair<std::string, std::optional<std::string>>>& Replaced() {
    static std::vector<std::pair<std::string, std::optional<std::string>>> replaced;
    return replaced;
}

std::string LuaTextArgument(lua_State* state, int index) {
    size_t length = 0;
    // The length comes from Lua, so a text with zero bytes inside is kept whole.
    const char* text = luaL_checklstring(state, index, &length);
    return std::string(text, length);
}

} // namespace

int32_t EditorLanguageNumber() {
    static const wchar_t* const files[] = {L"language.1.german.xml", L"language.2.english.xml",
                                           L"language.3.spanish.xml", L"language.4.french.xml",
                                           L"language.5.dutch.xml",  L"language.6.italian.xml"};
    wxString file(L"language.2.english.xml");
    if (const TConfigFile* settings = GetEditorSettings(); settings != nullptr)
        settings->GetString(L"General/LanguageFile", file, L"language.2.english.xml");
    // The position in the table plus one is the number: the Spanish file at index 2 gives 3.
    for (int32_t n = 0; n < 6; ++n)
        if (file == wxString(files[n])) return n + 1;
    return 1;
}

void AddPluginTranslation(int32_t langid, const std::string& key, const std::string& text) {
    if (langid != EditorLanguageNumber()) return;
    const std::string* before = GuiTexts().Find(key);
    // The old text is copied before Set writes the key. A key translated twice gets two records,
    // the second holding the first translation.
    Replaced().emplace_back(key, before != nullptr ? std::optional<std::string>(*before) : std::nullopt);
    GuiTexts().Set(key, text);
}

void TakeBackPluginTranslations() {
    auto& replaced = Replaced();
    // Newest first matters for a key set twice: with "A" replaced by "B" and then "C", the records
    // hold A and B, so going backwards writes B, then A. Going forwards would leave B.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        if (it->second.has_value())
            GuiTexts().Set(it->first, *it->second);
        else
            GuiTexts().Erase(it->first);
    }
    replaced.clear();
}

void ForgetPluginTranslations() { Replaced().clear(); }

int TranslationLua(lua_State* state) {
    const lua_Integer langid = luaL_checkinteger(state, 1);
    const std::string key = LuaTextArgument(state, 2);
    const std::string text = LuaTextArgument(state, 3);
    AddPluginTranslation(static_cast<int32_t>(langid), key, text);
    return 0;
}

void InstallEditorNativesHost() {
    // Static, because the natives keep using the pointer after this function returns.
    static TEditorNativesHost host;
    SetEditorNativesHost(&host);
}
