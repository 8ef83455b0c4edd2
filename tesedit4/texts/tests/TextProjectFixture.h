// A small project for the text export and import tests: two languages, a
// scene Hall with a door whose Look action has a part spoken by Anna, a
// narrator part, a character Anna with the dialog Talk, and a folder in the
// build tree that each test's files go into.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ToolRun.h"

namespace texttest {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class TextProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldLevel = GetLogLevel();
        SetLogLevel(3);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / ("tes-texts-" + std::string(info->test_suite_name()) + "-" +
                                                        info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        english = Make(eLanguages, "English");
        german = Make(eLanguages, "German");
        anna = Make(eCharacters, "Anna", Game(), xn::GameCharacterLinks);
        hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        door = Make(eObjects, "Door", hall, xn::SceneObjects);
        look = Make(eActions, "Look", door, xn::ObjectActions);
        said = PartText(look, 23, anna, "It is locked.", "Es ist zu.");
        TTesObjRef start = Make(eActions, "Start", hall, xn::SceneActions);
        narrated = PartText(start, 71, TTesObjRef(), "Long ago...", "");
        talk = Make(eDialogs, "Talk", anna, xn::CharacterDialogs);
        greeting = Make(eDialogParts, "Greeting", talk, xn::DialogDialogParts);
        answer = Text(greeting, xn::DialogPartAnswerText, "Hello there", "Hallo");
    }
    void TearDown() override {
        SetLogLevel(m_oldLevel);
        std::filesystem::remove_all(dir);
    }

    TTesObjRef Game() const { return root.GetGameObject(); }
    TTesObjRef Make(int32_t table, const char* name, const TTesObjRef& parent = TTesObjRef(), int32_t field = -1) {
        // Not completed: a complete part or character brings texts of its own.
        TTesObjRef object = root.CreateObject(table, parent, field, false);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    void SetEntry(TTesObjRef text, const TTesObjRef& language, const std::string& wording,
                  const std::string& speech = std::string()) {
        TRecordList records;
        text.GetRecordList(xn::TextTextLanguages, records);
        TTextRecord* entry = nullptr;
        for (TTextRecord& record : records)
            if (record.language == language.GetRef().objectId) entry = &record;
        if (!entry) {
            records.emplace_back();
            entry = &records.back();
            entry->language = language.GetRef().objectId;
        }
        entry->text = TUtf8String::FromCStr(wording.c_str());
        entry->sound = TUtf8String::FromCStr(speech.c_str());
        text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    }
    // The wording (or speech file) of a text's entry for the language; "-"
    // when it has no entry.
    std::string Entry(const TTesObjRef& text, const TTesObjRef& language, bool speech = false) const {
        const TRecordList* records = nullptr;
        text.GetRecordListRef(xn::TextTextLanguages, records);
        if (records)
            for (const TTextRecord& record : *records)
                if (record.language == language.GetRef().objectId)
                    return speech ? record.sound.c_str() : record.text.c_str();
        return "-";
    }
    // A text under the owner's link field with an English and a German entry
    // (none for an empty wording).
    TTesObjRef Text(TTesObjRef owner, int32_t field, const std::string& en, const std::string& de) {
        TTesObjRef text = root.CreateObject(eTexts, owner, field, true);
        if (!en.empty()) SetEntry(text, english, en);
        if (!de.empty()) SetEntry(text, german, de);
        return text;
    }
    TTesObjRef PartText(const TTesObjRef& action, int32_t command, const TTesObjRef& speaker, const std::string& en,
                        const std::string& de) {
        TTesObjRef part = Make(eActionParts, "part", action, xn::ActionActionParts);
        part.SetInt(xn::ActionPartCommand, command, kSetAlways);
        if (!speaker.IsEmpty()) part.SetLink(xn::ActionPartAltLink, speaker, false);
        return Text(part, xn::ActionPartLink, en, de);
    }
    int32_t Id(const TTesObjRef& object) const { return object.GetRef().objectId; }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    wxString Path(const std::string& name) const { return wxString::FromStdString(File(name)); }

    TTessarlineGame root;
    LogCapture log;
    std::filesystem::path dir;
    TTesObjRef english, german, anna, hall, door, look, talk, greeting;
    TTesObjRef said, narrated, answer;

private:
    int m_oldLevel = 0;
};

} // namespace texttest
