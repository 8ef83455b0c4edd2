/*
 * Drives a script editor through events and reads back what its service did to it. SetUp gives
 * each script colour class its own number, so the ClassName, ClassAt and ClassOf helpers can turn
 * a region's colour back into a class name. Type, Key and SetText change the editor; Marks,
 * ItemNames and SelectedName read its annotations and the completion list. The editor owns the
 * service, and the fixture keeps only a plain pointer to it, which MakeService renews.
 */
#pragma once

// An editor with the Orlin service inside a root container, a skin whose
// script colours are all different, and the engine's script API registered
// (what the player and the editor have before any script is checked).

#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/services/OrlinLangInterface.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// The position in this list is the code: SetUp gives entry i the colour 0x100 + i and ClassName
// reverses it, so both must walk the same list.
inline const std::vector<std::string>& OrlinColourClasses() {
    static const std::vector<std::string> names = {"keyword", "comment", "string", "foreground", "knownglobal",
                                                   "field",   "error",   "warning", "scope"};
    return names;
}

class OrlinServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineApi();
        LoadSkin(skin);
        for (size_t i = 0; i < OrlinColourClasses().size(); ++i)
            skin.SetStyleColor(OrlinColourClasses()[i], uint32_t(0x100 + i));
        root = new BaseContainer;
        editor = new ScriptEditor;
        root->AddChild(editor);
        MakeService(false, 0, false);
    }

    // The service is taken off while its editor still exists. Only root is deleted here, since the
    // editor was added to it as a child.
    void TearDown() override {
        if (editor != nullptr) editor->SetLangInterface(nullptr);
        delete root;
    }

    // Can be called again within a test to change the mode. The plain pointer is read before the
    // move empties the unique_ptr, and pointers kept from an earlier call must not be used
    // afterwards.
    void MakeService(bool blockMode, int32_t actionPart, bool returnsValue) {
        auto made = std::unique_ptr<OrlinLangInterface>(
            NewOrlinLangInterface(editor, blockMode, actionPart, returnsValue));
        service = made.get();
        editor->SetLangInterface(std::move(made));
    }

    // For example, 0x103 is entry 3, "foreground"; a colour outside the list gives "?".
    std::string ClassName(uint32_t colour) const {
        for (size_t i = 0; i < OrlinColourClasses().size(); ++i)
            if (colour == 0x100 + i) return OrlinColourClasses()[i];
        return "?";
    }

    // The colour class of the region that starts at the byte, or "?".
    std::string ClassAt(size_t position) const {
        // Only an exact start matches: a byte in the middle of a region gives "?", even though it
        // is coloured.
        for (const StyleRegion& region : editor->styleRegions)
            if (region.start == position) return ClassName(region.color);
        return "?";
    }

    // The class of the n-th occurrence (from 0) of a whole word in the text.
    std::string ClassOf(const std::string& word, int nth = 0) const {
        // "missing" means the word is not in the text, while "?" means it is there but no region
        // with a known colour starts at it.
        const size_t at = WordAt(word, nth);
        return at == std::string::npos ? "missing" : ClassAt(at);
    }

    size_t WordAt(const std::string& word, int nth = 0) const {
        const std::string& text = editor->GetText();
        auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            // A match counts only when neither neighbour is a letter, digit or underscore. In "x
            // xy x", occurrence 1 of "x" is at byte 5, because the one at byte 2 belongs to "xy".
            const bool whole = (at == 0 || !isWordByte(text[at - 1])) &&
                               (at + word.size() == text.size() || !isWordByte(text[at + word.size()]));
            // nth goes down only for whole words, as && skips the decrement for partial matches.
            if (whole && nth-- == 0) return at;
        }
        return std::string::npos;
    }

    uint32_t Colour(const char* name) const { return skin.GetStyleColor(name); }

    // Returns the marked pieces of text in annotation order, duplicates included; a.end is one
    // past the last byte.
    std::vector<std::string> Marks(const char* colour) const {
        std::vector<std::string> marks;
        for (const TextAnnotation& a : editor->annotations)
            if (a.color == Colour(colour)) marks.push_back(editor->GetText().substr(a.start, a.end - a.start));
        return marks;
    }

    // Types the characters as the user would, each one an edit.
    void Type(const std::string& text) {
        for (char c : text) {
            Event event(kEventText, nullptr);
            // A line break is sent as '\r'. The cast keeps bytes above 0x7f from turning into
            // negative keys.
            event.key = static_cast<unsigned char>(c) == '\n' ? '\r' : static_cast<unsigned char>(c);
            editor->HandleEvent(&event);
        }
    }

    void Key(int32_t type, int32_t key) {
        Event event(type, nullptr);
        event.key = key;
        editor->HandleEvent(&event);
    }

    // The text with the caret at its end (or at the offset).
    void SetText(const std::string& text, size_t caret = std::string::npos) {
        editor->ResetText(text);
        if (caret == std::string::npos) caret = text.size();
        // Replaces whatever carets there were with a single one, its three offsets equal. This
        // comes after ResetText so that the offset refers to the new text.
        editor->GetCarets().assign(1, {caret, caret, caret, 0});
    }

    std::vector<std::string> ItemNames() const {
        std::vector<std::string> names;
        for (const OrlinCompletionItem& item : service->CompletionItems()) names.push_back(item.name);
        return names;
    }

    bool Offers(const std::string& name) const {
        const auto names = ItemNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::string SelectedName() const {
        // Gives an empty name when the selection is negative or past the end of the items.
        const int64_t selected = service->CompletionSelection();
        const auto& items = service->CompletionItems();
        return selected >= 0 && size_t(selected) < items.size() ? items[size_t(selected)].name : "";
    }

    Skin skin;
    BaseContainer* root = nullptr;
    ScriptEditor* editor = nullptr;
    // Owned by the editor; valid until the next MakeService or TearDown.
    OrlinLangInterface* service = nullptr;
};
