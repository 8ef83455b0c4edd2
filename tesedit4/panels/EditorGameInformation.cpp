/*
 * Holds two panels about the game as a whole. The first binds version, description and about text
 * to the game object and shows project type and revision as plain labels, read when it is built.
 * The second fills a table of counts and sizes when it is built, and tallies the texts of the
 * current language when its button is clicked. With no data loaded the first shows defaults and
 * the second leaves its table blank.
 */
#include "panels/EditorGameInformation.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/TesTextCtrl.h"

#include <cstdio>

namespace {

constexpr int32_t kInfoCellFlag = 2;
constexpr int32_t kNumberedTables = 44;
constexpr int32_t kShowTextXy = 71;
constexpr int32_t kShowObjectText = 155;
constexpr int32_t kShowText = 23;
// Keys for texts with no character as speaker. Being negative, they stay apart from positive
// object ids, which are the other keys, and the std::map sorts -3, -2 and -1 ahead of those.
constexpr int32_t kNarration = -1;
constexpr int32_t kObjectTexts = -2;
constexpr int32_t kOtherTexts = -3;

Label* InfoLabel(const char* key, const char* tip) {
    auto* label = new Label(tr(key));
    if (tip != nullptr) label->SetTooltip(tr(tip));
    return label;
}

std::string InfoDecimal(int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

// Captions by row: the index is the row number that CalculateMemSize passes to ShowRow, so both
// must change together.
constexpr const char* kGroupKeys[] = {"TotalGameSize", "Scene(s)", "Menu(s)",       "Character(s)",
                                      "Interface(s)",  "Font(s)",  "Item(s)",       "Animation(s)",
                                      "Cursor(s)",     "Text(s)",  "GameProperties"};

int64_t ObjectsSize(const TObjectVector& objects) {
    int64_t bytes = 0;
    for (const TTesObjRef& object : objects)
        bytes += object.GetMemorySize();
    return bytes;
}

// The speaker a text counts under, by the part that shows it.
int32_t SpeakerKey(const TTesObjRef& text) {
    // A text whose owner is no action part, or that has no owner, counts as other.
    const TTesObjRef part = text.GetParent();
    if (part.IsEmpty() || part.GetRef().tableIndex != eActionParts) return kOtherTexts;
    switch (part.GetInt(xn::ActionPartCommand)) {
    case kShowTextXy:
        return kNarration;
    case kShowObjectText:
        return kObjectTexts;
    case kShowText: {
        const TTesObjRef speaker = part.GetLink(xn::ActionPartAltLink);
        return speaker.IsEmpty() ? kNarration : speaker.GetRef().objectId;
    }
    default:
        return 0;
    }
}

// Turns a key back into a name: the three negative keys have fixed ones, the rest are looked up
// among the characters by object id. An id not found gives an empty name.
std::string SpeakerName(int32_t key) {
    if (key == kNarration) return "Narration";
    if (key == kObjectTexts) return "Object Texts";
    if (key == kOtherTexts) return "Other";
    TTessarline* data = GetTessarline();
    TObjectVector characters;
    if (data == nullptr || !data->GetObjects(eCharacters, characters, false)) return std::string();
    for (const TTesObjRef& character : characters)
        if (character.GetRef().objectId == key) return character.GetName().c_str();
    return std::string();
}

} // namespace

// Values other than 0 and 1 fall to the default key, among them the -1 passed when no data is
// loaded.
const char* EditorGameInfo::ProjectTypeKey(int32_t type) {
    if (type == 0) return "ProjectTypeMaster";
    if (type == 1) return "ProjectTypeSlave";
    return "ProjectTypeDefault";
}

EditorGameInfo::EditorGameInfo() {
    auto* grid = new GridSizer;
    SetSizer(grid);
    TTessarline* data = GetTessarline();
    grid->AddAt(InfoLabel("Version", "VersionTip"), 0, 0, kInfoCellFlag);
    auto* version = new TesTextCtrl;
    grid->AddAt(version, 0, 1, kInfoCellFlag);
    grid->AddAt(InfoLabel("ProjectType", "ProjectTypeTip"), 1, 0, kInfoCellFlag);
    projectType = InfoLabel(ProjectTypeKey(data != nullptr ? data->GetProjectType() : -1), "ProjectTypeTip");
    grid->AddAt(projectType, 1, 1, kInfoCellFlag);
    grid->AddAt(InfoLabel("Revision", "RevisionTip"), 2, 0, kInfoCellFlag);
    revision = new Label(InfoDecimal(data != nullptr ? data->GetRevision() : 0));
    revision->SetTooltip(tr("RevisionTip"));
    grid->AddAt(revision, 2, 1, kInfoCellFlag);
    grid->AddAt(InfoLabel("Description", nullptr), 3, 0, kInfoCellFlag);
    auto* description = new TesTextCtrl;
    description->SetMultiLine(true);
    grid->AddAt(description, 3, 1, kInfoCellFlag);
    grid->AddAt(InfoLabel("About", nullptr), 4, 0, kInfoCellFlag);
    auto* about = new TesTextCtrl;
    about->SetMultiLine(true);
    grid->AddAt(about, 4, 1, kInfoCellFlag);
    RegisterControl(version, xn::GameVersion);
    RegisterControl(description, xn::GameDescription);
    RegisterControl(about, xn::GameAbout);
    SetObject(data != nullptr ? data->GetGameObject() : TTesObjRef());
}

EditorGameOverview::EditorGameOverview() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    auto* description = new Label(tr("GameOverviewDescription"));
    description->SetWordWrap();
    top->Add(description);
    auto* grid = new GridSizer;
    top->AddSizer(grid);
    for (int32_t row = 0; row < kRows; ++row) {
        // The first row, the total, and the last, the game properties, have no count, so their
        // count labels are not made; ShowRow tests for that.
        if (row != 0 && row != kRows - 1) {
            counts[row] = new Label("");
            grid->AddAt(counts[row], row, 0, kInfoCellFlag);
        }
        grid->AddAt(new Label(tr(kGroupKeys[row])), row, 1, kInfoCellFlag);
        sizes[row] = new Label("");
        grid->AddAt(sizes[row], row, 2, kInfoCellFlag);
        units[row] = new Label("");
        grid->AddAt(units[row], row, 3, kInfoCellFlag);
    }
    auto* count = new Button(tr("CountWords"));
    count->clickHandlers.push_back([this] { CountWords(); });
    grid->AddAt(count, kRows, 1, kInfoCellFlag);
    results = new TextBox;
    results->SetMultiLine(true);
    auto* pane = new ScrollPane(results);
    pane->SetMinSize(kUnsetSize, 300 * UiScale());
    top->Add(pane);
    CalculateMemSize();
}

// The sums run only if none were made before. A name other than CalculateMemSize is logged at
// level 2 or above and otherwise ignored.
void EditorGameOverview::SetParameter(const wxString& name, const wxString& value) {
    (void)value;
    if (name == wxString(L"CalculateMemSize")) {
        if (!computed) CalculateMemSize();
        return;
    }
    if (GetLogLevel() >= 2) Log(2, L"Invalid parameter '%ls' for editor GameOverview.", name.wc_str());
}

// The limits must be exceeded, not just reached, and the division drops the rest: 1000000 gives
// 1000 KB, 1000001 gives 1 MB and 1999 gives 1 KB.
std::pair<std::string, std::string> EditorGameOverview::ShownSize(uint64_t bytes) {
    if (bytes > 1000000) return {InfoDecimal(int64_t(bytes / 1000000)), "MB"};
    if (bytes > 1000) return {InfoDecimal(int64_t(bytes / 1000)), "KB"};
    return {InfoDecimal(int64_t(bytes)), "Bytes"};
}

// A negative size is shown as 0. Rows without a count label ignore the count, so their callers
// pass 0.
void EditorGameOverview::ShowRow(int32_t row, int64_t count, int64_t bytes) {
    if (counts[row] != nullptr) counts[row]->SetText(InfoDecimal(count));
    const auto [value, unit] = ShownSize(uint64_t(bytes < 0 ? 0 : bytes));
    sizes[row]->SetText(value);
    units[row]->SetText(unit);
}

void EditorGameOverview::CalculateMemSize() {
    computed = true;
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    SetObject(data->GetGameObject());
    int64_t total = 0;
    for (int32_t table = 0; table < kNumberedTables; ++table) {
        TObjectVector objects;
        data->GetObjects(table, objects, false);
        total += ObjectsSize(objects);
    }
    ShowRow(0, 0, total);
    TObjectVector scenes;
    data->GetObjects(eScenes, scenes, false);
    int64_t sceneCount = 0, sceneBytes = 0, menuCount = 0, menuBytes = 0;
    // Menus are scenes with a flag, so one pass over the scene table splits it into two rows.
    for (const TTesObjRef& scene : scenes) {
        const bool menu = scene.GetBool(xn::SceneIsMenu);
        (menu ? menuCount : sceneCount) += 1;
        (menu ? menuBytes : sceneBytes) += scene.GetMemorySize();
    }
    ShowRow(1, sceneCount, sceneBytes);
    ShowRow(2, menuCount, menuBytes);
    // For groups that are a whole table, count and size come straight from the data.
    const auto table = [&](int32_t row, int32_t index) {
        ShowRow(row, data->GetObjectCount(index), data->GetTableMemorySize(index));
    };
    table(3, eCharacters);
    table(4, eInterfaces);
    table(5, eFonts);
    TObjectVector objects;
    data->GetObjects(eObjects, objects, false);
    int64_t itemCount = 0, itemBytes = 0;
    for (const TTesObjRef& object : objects) {
        // Items share the object table; objects that are not items are left out of this row.
        if (!object.GetBool(xn::ObjectIsItem)) continue;
        ++itemCount;
        itemBytes += object.GetMemorySize();
    }
    ShowRow(6, itemCount, itemBytes);
    table(7, eAnimations);
    table(8, eCursors);
    // The text row takes in the text language table as well, in both its count and its size.
    ShowRow(9, int64_t(data->GetObjectCount(eTexts)) + data->GetObjectCount(eTextLanguages),
            data->GetTableMemorySize(eTexts) + data->GetTableMemorySize(eTextLanguages));
    ShowRow(10, 0, data->GetGameObject().GetMemorySize());
}

// Words and sentences are counted by their separators, a run of the same one once. "Well... no"
// has six letters, one run of full stops and one space, and so two sentences and two words after
// the closing step. Anything but space, exclamation mark, comma and full stop is a letter here,
// digits too.
TextCounts EditorGameOverview::CountText(const std::wstring& text) {
    TextCounts counts;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L' ' && c != L'!' && c != L',' && c != L'.') ++counts.letters;
        if (i == 0) continue;
        const wchar_t before = text[i - 1];
        if (c == L' ' && before != L' ') ++counts.words;
        if ((c == L'!' && before != L'!') || (c == L'.' && before != L'.')) ++counts.sentences;
    }
    // Spaces stand between words, so their count is one short of the words. A text without letters
    // gets no such addition.
    if (counts.letters > 0) {
        ++counts.words;
        ++counts.sentences;
    }
    return counts;
}

std::string EditorGameOverview::SpeakerLines(const std::map<int32_t, TextCounts>& tallies) {
    std::string lines;
    for (const auto& [key, tally] : tallies) {
        char line[512];
        std::snprintf(line, sizeof line, "%s: %d texts, %d letters, %d words, %d sentences\n",
                      SpeakerName(key).c_str(), tally.texts, tally.letters, tally.words, tally.sentences);
        lines += line;
    }
    return lines;
}

void EditorGameOverview::CountWords() {
    TTessarline* data = GetTessarline();
    std::map<int32_t, TextCounts> tallies;
    // Stays empty when there is no data or no language, and the result box is then cleared.
    TObjectVector texts;
    const int32_t language = GetCurrentLanguage();
    // No language chosen: the record lookup would fall back to another
    // language's, which is not what the author asked to count.
    if (data != nullptr && language >= 0) data->GetObjects(eTexts, texts, true);
    for (const TTesObjRef& text : texts) {
        const TTextRecord& entry = GetTextEntryForLanguage(text, language);
        if (entry.language == -1) continue;
        const TTesObjRef parent = text.GetParent();
        // Texts of a disabled action part are left out; texts with another parent or none are
        // kept.
        if (!parent.IsEmpty() && parent.GetRef().tableIndex == eActionParts &&
            parent.GetBool(xn::ActionPartDisabled))
            continue;
        // The text is decoded from UTF-8 first, so that a letter stored in two bytes counts once.
        const TextCounts counted =
            CountText(wxString::FromUtf8(entry.text.c_str(), size_t(entry.text.GetSize())).wc_str());
        // The tally starts from zeros at a key's first text. This comes after the skips, so a
        // speaker whose texts were all skipped gets no line.
        TextCounts& tally = tallies[SpeakerKey(text)];
        ++tally.texts;
        tally.letters += counted.letters;
        tally.words += counted.words;
        tally.sentences += counted.sentences;
    }
    results->SetText(SpeakerLines(tallies));
}
