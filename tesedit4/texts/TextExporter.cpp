/*
 * Distributes the project's texts over output files and counts them. Export first stores the run's
 * settings in members, because the hooks of a format may read them, then collects the text list
 * once and passes it to one of three file modes. A mode calls WriteFile once per output file with
 * a predicate that picks the texts for it. WriteFile runs header, entries and footer into one
 * string and only then touches the disk. On the way to a format, ExportText looks up the language
 * records and applies the speech filter.
 */
#include "texts/TextExporter.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/ProjectOrder.h"
#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"

namespace {

// The search starts at the parent. A text with no scene above it gives an empty handle and so
// matches no scene's file.
TTesObjRef SceneOf(const TTesObjRef& text) {
    TTesObjRef at = text.GetParent();
    while (!at.IsEmpty() && ObjectTableOf(at) != eScenes)
        at = at.GetParent();
    return at;
}

// Unlike SceneOf, this begins with the object itself, so a character passed in is returned as its
// own answer.
TTesObjRef CharacterAbove(const TTesObjRef& object) {
    TTesObjRef at = object;
    while (!at.IsEmpty() && ObjectTableOf(at) != eCharacters)
        at = at.GetParent();
    return at;
}

// The character whose file a text goes into; empty for the current character.
TTesObjRef OwnerOf(const TTesObjRef& text) {
    TTesObjRef parent = text.GetParent();
    switch (ObjectTableOf(parent)) {
    case eActionParts:
        // The linked character may be unset; the empty handle then sends the text to the current
        // character's file.
        return parent.GetLink(xn::ActionPartAltLink);
    case eCommentSetEntries:
        // The owner is taken to be two levels above the entry; the table of that object is not
        // checked here.
        return parent.GetParent().GetParent();
    case eDialogParts:
        // A dialog part's answer text belongs to the character above the dialog. Its other texts
        // count as the current character's.
        if (parent.GetLink(xn::DialogPartAnswerText) == text) return CharacterAbove(parent.GetParent());
        return TTesObjRef();
    default:
        return TTesObjRef();
    }
}

bool IsPartWithCommand(const TTesObjRef& text, int32_t command) {
    TTesObjRef parent = text.GetParent();
    return ObjectTableOf(parent) == eActionParts && parent.GetInt(xn::ActionPartCommand) == command;
}

bool IsGeneralText(const TTesObjRef& text) {
    const int32_t table = ObjectTableOf(text.GetParent());
    return table != eActionParts && table != eCommentSetEntries && table != eDialogParts;
}

} // namespace

bool WriteWholeFile(const wxString& path, const std::string& bytes) {
    TFileReplacement replacement;
    if (!replacement.Begin(path, kNoBackup)) return false;
    // A short write counts as a failure. Without Commit the new bytes do not take the place of the
    // old file.
    if (replacement.Write(bytes.data(), bytes.size()) != bytes.size()) return false;
    return replacement.Commit();
}

// "out/texts.csv" with the name "index" and the extension "html" gives "out/index.html"; with an
// empty extension it gives "out/index.csv".
wxString ReplaceFileName(const wxString& path, const std::string& name, const std::string& extension) {
    std::string text = NormalizePathCopy(path).ToUtf8();
    const size_t slash = text.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = text.rfind('.');
    // A dot in a directory name is no extension: in "a.b/file" the dot is at 1 and the name starts
    // at 4, so the path has none.
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    std::string ext = hasExtension ? text.substr(dot + 1) : std::string();
    if (!extension.empty()) ext = extension;
    std::string result = text.substr(0, nameStart) + name;
    if (!ext.empty()) result += "." + ext;
    return wxString::FromStdString(result);
}

// The directory is cut off before the dot is sought, and only the last dot counts:
// "a.b/texts.v2.csv" gives "texts.v2".
std::string FileBaseName(const wxString& path) {
    std::string text = NormalizePathCopy(path).ToUtf8();
    const size_t slash = text.rfind('/');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileNamePart(const std::string& text) {
    std::string name = text;
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    // The search also fails for an empty name, which stays empty because there is nothing to
    // replace. A name of two dots, which would mean the parent directory, becomes two underscores.
    if (name.find_first_not_of('.') == std::string::npos)
        for (char& c : name)
            c = '_';
    return name;
}

bool TextExporter::IsOfDisabledPart(const TTesObjRef& text) {
    TTesObjRef parent = text.GetParent();
    return ObjectTableOf(parent) == eActionParts && parent.GetBool(xn::ActionPartDisabled);
}

std::string TextExporter::GetTextContext(const TTesObjRef& text) {
    std::string context;
    // Climbing stops at the game object, so the project's own name never starts the context.
    for (TTesObjRef at = text.GetParent(); !at.IsEmpty() && ObjectTableOf(at) != eGameObject; at = at.GetParent()) {
        if (ObjectTableOf(at) == eActionParts) {
            // An action part contributes its linked character's name instead of its own, and that
            // name replaces what was gathered below. A text in a part linked to "Anna", under
            // "Greet" in "Hall", gives "Hall: Greet: Anna".
            TTesObjRef speaker = at.GetLink(xn::ActionPartAltLink);
            if (!speaker.IsEmpty()) context = speaker.GetName().c_str();
            continue;
        }
        const std::string name = at.GetName().c_str();
        context = context.empty() ? name : name + ": " + context;
    }
    return context;
}

// From "out/texts.csv" and "csv", the character "Anna" gives "out/texts_character_Anna.csv" and an
// empty handle "out/texts_current_character.csv".
wxString TextExporter::CharacterFilePath(const TTesObjRef& character, const wxString& basePath,
                                         const std::string& extension) {
    const std::string base = FileBaseName(basePath);
    const std::string name =
        character.IsEmpty() ? base + "_current_character" : base + "_character_" + FileNamePart(character.GetName().c_str());
    return ReplaceFileName(basePath, name, extension);
}

void TextExporter::ExportText(std::string& file, const TTesObjRef& text) {
    std::string active, activeSpeech, translated, translatedSpeech;
    const int32_t activeId = ObjectIdOf(m_activeLanguage);
    const int32_t translationId = ObjectIdOf(m_translationLanguage);
    // Preset to null and tested below, so a text without a record list goes on with four empty
    // strings.
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records)
        for (const TTextRecord& record : *records) {
            // An unset language has the id -1 and must not match a record. The two tests are
            // independent, so one language chosen for both roles fills both; among several records
            // of a language the last wins.
            if (activeId != -1 && record.language == activeId) {
                active = record.text.c_str();
                activeSpeech = record.sound.c_str();
            }
            if (translationId != -1 && record.language == translationId) {
                translated = record.text.c_str();
                translatedSpeech = record.sound.c_str();
            }
        }
    // Only the active language's speech decides; a missing translated recording plays no part. An
    // unknown filter value lets nothing through.
    switch (m_speechFilter) {
    case kSpeechAll:
    case kSpeechAllWithEmpty:
        break;
    case kSpeechWithout:
        if (!activeSpeech.empty()) return;
        break;
    case kSpeechWith:
        if (activeSpeech.empty()) return;
        break;
    default:
        return;
    }
    WriteEntry(file, text, active, activeSpeech, translated, translatedSpeech);
}

// Writes the file even if no text is picked, leaving just header and footer. Returns the number of
// picked texts, or -1 if the file could not be written.
template <class Pick>
int32_t TextExporter::WriteFile(const wxString& path, const TObjectVector& texts, const TTesObjRef& character,
                                bool characterFile, bool logFailure, Pick pick) {
    std::string file;
    // The 96 bytes per text only spare reallocations; the string grows beyond them as needed.
    file.reserve(texts.size() * 96);
    WriteHeader(file, m_activeLanguage, m_translationLanguage, character, characterFile);
    int32_t count = 0;
    for (const TTesObjRef& text : texts) {
        if (!pick(text)) continue;
        ExportText(file, text);
        // Counts the text as picked even if the speech filter or the format then leaves it out.
        ++count;
    }
    WriteFooter(file);
    if (WriteWholeFile(path, file)) return count;
    if (logFailure && GetLogLevel() >= 0)
        Log(0, L"Could not create file '%s' for exporting texts.", path.wc_str());
    return -1;
}

int32_t TextExporter::ExportSingleFile(const wxString& basePath, const TObjectVector& texts) {
    return WriteFile(basePath, texts, TTesObjRef(), false, true, [](const TTesObjRef&) { return true; });
}

int32_t TextExporter::ExportPerScene(TTessarline& root, const wxString& basePath, const TObjectVector& texts) {
    TObjectVector scenes;
    root.GetObjects(eScenes, scenes, false);
    int32_t total = 0;
    bool failed = false;
    // The scene's name replaces the whole base name and the extension stays: "out/texts.csv" and
    // the scene "Hall" give "out/Hall.csv". Every scene runs over the full text list, and a
    // failure does not stop the remaining ones.
    for (const TTesObjRef& scene : scenes) {
        const int32_t count =
            WriteFile(ReplaceFileName(basePath, FileNamePart(scene.GetName().c_str()), std::string()), texts,
                      root.GetEmptyObject(), false, true,
                      [&scene](const TTesObjRef& text) { return SceneOf(text) == scene; });
        failed = failed || count < 0;
        // The -1 of a failed file must not be taken off the total.
        if (count > 0) total += count;
    }
    return failed ? -1 : total;
}

int32_t TextExporter::ExportPerCharacter(TTessarline& root, const wxString& basePath, const TObjectVector& texts) {
    const std::string base = FileBaseName(basePath);
    int32_t total = 0;
    bool failed = false;
    // A file that cannot be made does not stop the others, but the export
    // as a whole failed.
    auto add = [&total, &failed](int32_t count) {
        failed = failed || count < 0;
        if (count > 0) total += count;
    };
    // The predicates of this mode are not exclusive: a part with this command can also have an
    // owner and is then written to that character's file too. The total therefore counts entries
    // handed over, not distinct texts.
    add(WriteFile(ReplaceFileName(basePath, base + "_narrator", std::string()), texts, TTesObjRef(), false, true,
                  [](const TTesObjRef& text) { return IsPartWithCommand(text, 71); }));
    add(WriteFile(ReplaceFileName(basePath, base + "_objects", std::string()), texts, TTesObjRef(), false, true,
                  [](const TTesObjRef& text) { return IsPartWithCommand(text, 155); }));
    add(WriteFile(basePath, texts, TTesObjRef(), false, true, IsGeneralText));
    TObjectVector characters;
    root.GetObjects(eCharacters, characters, false);
    for (const TTesObjRef& character : characters)
        add(WriteFile(GetCharacterFilePath(character, basePath), texts, character, true, true,
                      [&character](const TTesObjRef& text) { return OwnerOf(text) == character; }));
    // Collects what OwnerOf leaves without a character. The true flag makes the format treat the
    // empty handle as the current character.
    add(WriteFile(GetCharacterFilePath(TTesObjRef(), basePath), texts, root.GetEmptyObject(), true, true,
                  [](const TTesObjRef& text) { return OwnerOf(text).IsEmpty(); }));
    return failed ? -1 : total;
}

int32_t TextExporter::Export(TTessarline& root, const wxString& basePath, const TTesObjRef& activeLanguage,
                             const TTesObjRef& translationLanguage, bool singleFile, bool perScene,
                             int32_t speechFilter, wchar_t separator) {
    // The members must be set before WriteIndex, which may already depend on the mode and the
    // speech filter.
    m_activeLanguage = activeLanguage;
    m_translationLanguage = translationLanguage;
    m_singleFile = singleFile;
    m_speechFilter = speechFilter;
    // Converted to UTF-8 like the rest of the file, so a separator outside ASCII takes several
    // bytes; hence a string, not a char.
    m_separator = wxString::AppendWChar(wxString(), separator).ToUtf8();
    WriteIndex(root, basePath);
    TObjectVector texts;
    // Only this filter takes the texts as the store lists them; the others get them in project
    // order.
    if (speechFilter == kSpeechAllWithEmpty)
        root.GetObjects(eTexts, texts, false);
    else
        GetObjectsInProjectOrder(root, eTexts, texts, true);
    // The format sees the complete list before the first text file is begun, so it can gather what
    // spans several files.
    Prepare(texts);
    // A single file takes precedence if both flags are set.
    if (singleFile) return ExportSingleFile(basePath, texts);
    if (perScene) return ExportPerScene(root, basePath, texts);
    return ExportPerCharacter(root, basePath, texts);
}
