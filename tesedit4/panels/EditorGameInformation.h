#pragma once

// The game information page of the Game workspace: the game's version,
// description and about text with the project's type and revision, and
// beside it the statistics (memory by kind of object, computed once, and on
// request a word count of the current language's texts per speaker).
// Neither panel writes anything but the three text fields. UI thread only.

#include "window/TesEditor.h"

#include <cstdint>
#include <map>
#include <string>

class Label;
class TextBox;

class EditorGameInfo : public TesEditor {
public:
    EditorGameInfo();
    // The key of the project type's text: 0 master, 1 slave, else default.
    static const char* ProjectTypeKey(int32_t type);
    Label* GetProjectType() const { return projectType; }
    Label* GetRevision() const { return revision; }

private:
    Label* projectType = nullptr;
    Label* revision = nullptr;
};

struct TextCounts {
    int32_t texts = 0;
    int32_t letters = 0;
    int32_t words = 0;
    int32_t sentences = 0;
};

class EditorGameOverview : public TesEditor {
public:
    EditorGameOverview();

    void SetParameter(const wxString& name, const wxString& value) override;
    void CalculateMemSize();
    void CountWords();

    // A byte count as its shown value and unit ("Bytes", "KB", "MB").
    static std::pair<std::string, std::string> ShownSize(uint64_t bytes);
    // The letters, words and sentences of one text; texts stays 0.
    static TextCounts CountText(const std::wstring& text);
    // One line per speaker key, ascending: -3 "Other", -2 "Object Texts",
    // -1 "Narration", else the character of that object id.
    static std::string SpeakerLines(const std::map<int32_t, TextCounts>& tallies);

    TextBox* GetResults() const { return results; }
    // The value and unit labels of a grid row (0 the total, 10 the game).
    Label* GetSizeValue(int32_t row) const { return sizes[row]; }
    Label* GetSizeUnit(int32_t row) const { return units[row]; }
    Label* GetCount(int32_t row) const { return counts[row]; }

private:
    static constexpr int32_t kRows = 11;
    bool computed = false;
    Label* counts[kRows] = {};
    Label* sizes[kRows] = {};
    Label* units[kRows] = {};
    TextBox* results = nullptr;

    void ShowRow(int32_t row, int64_t count, int64_t bytes);
};
