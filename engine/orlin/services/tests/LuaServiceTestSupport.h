/*
 * Builds a live editor for the Lua service tests, drives it through key and text events, and reads
 * the outcome back from the editor's style regions and annotations. SetUp gives each colour class
 * its own number, so a region's colour can be turned back into a class name. The editor receives
 * ownership of the service, while the fixture keeps a plain pointer for its queries. The usual
 * order in a test is text first, then events, then the query helpers.
 */
#pragma once

// An editor with the Lua service inside a root container, a skin whose
// script colours are all different, and a Lua state of the standard
// library for the service to read.

#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaLangInterface.h"
#include "lua/LuaApi.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

// The position in this list is the colour: class i gets 0x100 + i, so "keyword" is 0x100 and
// "foreground" 0x103. ClassAt reverses this by index, so names must stay unique.
inline const std::vector<std::string>& LuaColourClasses() {
    static const std::vector<std::string> names = {"keyword", "comment", "string",  "foreground",
                                                   "knownglobal", "unknown", "upvalue", "field",
                                                   "error",   "warning", "scope"};
    return names;
}

class LuaServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSkin(skin);
        // Runs after LoadSkin so that these numbers replace the loaded colours.
        for (size_t i = 0; i < LuaColourClasses().size(); ++i)
            skin.SetStyleColor(LuaColourClasses()[i], uint32_t(0x100 + i));
        L = luaL_newstate();
        luaL_openlibs(L);
        root = new BaseContainer;
        editor = new ScriptEditor;
        root->AddChild(editor);
        MakeService(nullptr);
    }

    // The service goes first, while the editor and the Lua state it was given still exist; the
    // state is closed last.
    void TearDown() override {
        if (editor != nullptr) editor->SetLangInterface(nullptr);
        delete root;
        lua_close(L);
    }

    // Calling it again replaces the service, so pointers taken from the earlier one must not be
    // used. The raw pointer is read before the move empties `made`.
    void MakeService(LuaGlobalIndex* index) {
        auto made = std::make_unique<LuaLangInterface>(editor, index, nullptr);
        service = made.get();
        service->SetLuaState(L);
        editor->SetLangInterface(std::move(made));
    }

    // The colour class of the region that starts at the byte, or "?".
    std::string ClassAt(size_t position) const {
        // A position inside a region gives "?", since just the start is compared.
        for (const StyleRegion& region : editor->styleRegions) {
            if (region.start != position) continue;
            for (size_t i = 0; i < LuaColourClasses().size(); ++i)
                if (region.color == 0x100 + i) return LuaColourClasses()[i];
        }
        return "?";
    }

    // The class of the n-th occurrence (from 0) of a whole word in the text.
    std::string ClassOf(const std::string& word, int nth = 0) const {
        const std::string& text = editor->GetText();
        auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        // The count drops for whole words alone: in "int n" the n of "int" is skipped, so n number
        // 0 is the one at byte 4.
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool whole = (at == 0 || !isWordByte(text[at - 1])) &&
                               (at + word.size() == text.size() || !isWordByte(text[at + word.size()]));
            if (whole && nth-- == 0) return ClassAt(at);
        }
        return "missing";
    }

    uint32_t Colour(const char* name) const { return skin.GetStyleColor(name); }

    // The scope markers as the marked texts.
    std::vector<std::string> ScopeMarks() const {
        std::vector<std::string> marks;
        for (const TextAnnotation& a : editor->annotations)
            if (a.color == Colour("scope")) marks.push_back(editor->GetText().substr(a.start, a.end - a.start));
        return marks;
    }

    // Sends one event per byte, with a newline sent as '\r', the Return key. The unsigned cast
    // keeps bytes above 0x7F positive.
    void Type(const std::string& text) {
        for (char c : text) {
            Event event(kEventText, nullptr);
            event.key = static_cast<unsigned char>(c) == '\n' ? '\r' : static_cast<unsigned char>(c);
            editor->HandleEvent(&event);
        }
    }

    void Key(int32_t type, int32_t key) {
        Event event(type, nullptr);
        event.key = key;
        editor->HandleEvent(&event);
    }

    // The text with the caret at its end.
    void SetText(const std::string& text) {
        editor->ResetText(text);
        editor->GetCarets().assign(1, {text.size(), text.size(), text.size(), 0});
    }

    // Runs the chunk "name = code", so `code` must be a Lua expression.
    void SetLuaGlobal(const char* name, const char* code) {
        luaL_dostring(L, (std::string(name) + " = " + code).c_str());
    }

    std::string SelectedName() const {
        const int64_t selected = service->CompletionSelection();
        const auto& items = service->CompletionItems();
        return selected >= 0 && size_t(selected) < items.size() ? items[size_t(selected)].name : "";
    }

    Skin skin;
    lua_State* L = nullptr;
    BaseContainer* root = nullptr;
    ScriptEditor* editor = nullptr;
    LuaLangInterface* service = nullptr;
};
