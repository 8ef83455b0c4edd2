/*
 * Builds RTF scripts from the game's texts, one file per character, scene or dialog. Export sets
 * the shared state and picks the mode; each mode starts a document with AppendRtfStart, walks the
 * data and closes the document's group. The character mode follows links from the game object
 * through WalkLinks and WalkObject, while the other two go straight to actions or dialogs. All
 * paths end in WriteTextBlock, which filters, writes pending headings and counts the block. Sets
 * of visited objects and written actions stop cycles and repeats, and the path of breadcrumbs
 * supplies the headings.
 */
#include "texts/TextExporterRtf.h"

#include <algorithm>

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/ProjectOrder.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "texts/TextExporter.h"

namespace {

// Colour numbers 1 to 17: sixteen speaker shades, then the level-2 heading's.
const int kColours[17][3] = {{119, 230, 180}, {255, 165, 86},  {243, 192, 105}, {178, 86, 255}, {192, 192, 192},
                             {185, 211, 242}, {243, 192, 105}, {178, 86, 255},  {103, 234, 235}, {255, 223, 86},
                             {236, 251, 105}, {178, 86, 255},  {255, 164, 255}, {86, 176, 255},  {164, 247, 255},
                             {162, 255, 86},  {162, 162, 162}};
constexpr int32_t kSlots = 16;
constexpr int32_t kCommandSay = 23;
constexpr int32_t kCommandNarrate = 71;
constexpr int32_t kCommandCallAction = 148;

// Every literal of the format is one line ending in CR LF.
void Line(std::string& file, const std::string& text) {
    // RTF readers ignore these line ends; a visible break needs \line or \par.
    file += text;
    file += "\r\n";
}

bool IsEmptyText(const TTesObjRef& text) { return text.IsEmpty(); }

// Empty references are taken out here, so the loops over the result need no check of their own.
TObjectVector Sorted(const TTesObjRef& object, int32_t field) {
    TObjectVector objects;
    object.GetLinks(field, 1, objects);
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const TTesObjRef& o) { return o.IsEmpty(); }),
                  objects.end());
    return objects;
}

// A section heading: an opening control group, the name, the closing words.
void Section(std::string& file, const std::string& open, const std::string& name, const char* close) {
    // The closing words must hold the brace that ends the group begun in open, or the formatting
    // runs on into the following text.
    Line(file, open + " ");
    Line(file, RtfEscape(name));
    Line(file, close);
}

std::string Name(const TTesObjRef& object) { return object.GetName().c_str(); }

// 0xD83D is 55357 and is written as -10179. The space ends the number, and the question mark is
// what a reader without Unicode support shows instead.
void AppendUnit(std::string& out, int32_t unit) {
    // RTF's \u takes a signed 16-bit number.
    out += "\\u" + std::to_string(unit > 0x7FFF ? unit - 0x10000 : unit) + " ?";
}

TTesObjRef OptionText(const TTesObjRef& part) {
    return part.GetBool(xn::DialogPartUseAltText) ? part.GetLink(xn::DialogPartAltText)
                                                   : part.GetLink(xn::DialogPartText);
}

// Puts a line feed in place of each tag that starts with "<p", except at the very end of the text:
// "Wait<p500>now" becomes two lines, "Wait<p500>" just "Wait". From a tag without ">" on, the rest
// is kept as it is.
std::string WithoutPauseTags(const std::string& text) {
    std::string out;
    size_t at = 0;
    for (size_t tag = text.find("<p"); tag != std::string::npos; tag = text.find("<p", at)) {
        const size_t close = text.find('>', tag);
        if (close == std::string::npos) break;
        out += text.substr(at, tag - at);
        if (close + 1 < text.size()) out += '\n';
        at = close + 1;
    }
    return out + text.substr(at);
}

} // namespace

std::string RtfEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const char* pos = text.data();
    const char* end = pos + text.size();
    while (pos < end) {
        const auto lead = static_cast<unsigned char>(*pos++);
        if (lead == '\n') {
            // The space belongs to the control word; without it, a letter that follows would be
            // read as part of the word.
            out += "\\line ";
        } else if (lead == '{' || lead == '}' || lead == '\\') {
            out += '\\';
            out += static_cast<char>(lead);
        } else if (lead < 128) {
            out += static_cast<char>(lead);
        } else {
            const int32_t code = DecodeUtf8Char(lead, pos, end);
            if (code < 0) {
                out += '?';
            } else if (code > 0xFFFF) {
                AppendUnit(out, 0xD800 + ((code - 0x10000) >> 10));
                AppendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                AppendUnit(out, code);
            }
        }
    }
    return out;
}

// Line breaks are replaced in a first pass, because "<br/>" starts with a letter from the tag list
// and the second pass would drop it without a trace.
std::string StripTextTags(const std::string& text) {
    std::string broken;
    size_t at = 0;
    for (size_t br = text.find("<br/>"); br != std::string::npos; br = text.find("<br/>", at)) {
        broken += text.substr(at, br - at) + "\n";
        at = br + 5;
    }
    broken += text.substr(at);
    static const std::string kTagStarts = "#/012345bfitw";
    std::string out;
    for (size_t i = 0; i < broken.size(); ++i) {
        // A "<" counts as a tag only when a listed character follows and a ">" comes before the
        // next "<". So "a <b <i>c</i>" becomes "a <b c": the first "<" stays as text. Pause tags
        // are not in the list and stay for WithoutPauseTags.
        if (broken[i] == '<' && i + 1 < broken.size() && kTagStarts.find(broken[i + 1]) != std::string::npos) {
            const size_t close = broken.find('>', i + 1);
            const size_t next = broken.find('<', i + 1);
            if (close != std::string::npos && (next == std::string::npos || next > close)) {
                i = close;
                continue;
            }
        }
        out += broken[i];
    }
    return out;
}

// Leaves the document's outermost group open; the caller adds the final "}" after the last block.
void AppendRtfStart(std::string& file, const std::string& title) {
    Line(file, "{\\rtf1\\ansi\\deff0\\adeflang1025");
    // The semicolon right after the keyword makes entry 0 the reader's default colour, so the
    // table's own shades count from 1.
    std::string colours = "{\\colortbl;";
    for (const auto& rgb : kColours)
        colours += "\n            \\red" + std::to_string(rgb[0]) + "\\green" + std::to_string(rgb[1]) + "\\blue" +
                   std::to_string(rgb[2]) + ";";
    Line(file, colours + "\n          }");
    Line(file, "{\\fonttbl {\\f0 Arial;}}");
    Line(file, "\\f0\\fs22");
    Section(file, "{\\par\\pard\\b\\f0\\fs26", title, "\\line\\par}");
}

// A line without speaker is taken as spoken by the game's first character.
bool TextExporterRtf::IsFileCharacter(const TTesObjRef& speaker) const {
    return speaker.IsEmpty() ? m_fileCharacterIsFirst : speaker == m_fileCharacter;
}

bool TextExporterRtf::SpeaksIn(const TObjectVector& parts) const {
    for (const TTesObjRef& part : parts) {
        const int32_t command = part.GetInt(xn::ActionPartCommand);
        if (command == kCommandSay && IsFileCharacter(part.GetLink(xn::ActionPartAltLink))) return true;
        if (command == kCommandNarrate && m_fileCharacterIsFirst) return true;
    }
    return false;
}

// Picks a slot from the id and moves on while it is taken: id 5 gets slot 5, and id 21, also 5
// modulo 16, then gets 6. Once all sixteen are in use, speakers share the slot of their id. Export
// does not clear the two maps, so a speaker keeps the colour through all files. Without any
// character the result is -1, which the caller turns into colour 0, the default.
int32_t TextExporterRtf::ColourSlot(const TTesObjRef& speaker) {
    const int32_t id = speaker.IsEmpty() ? ObjectIdOf(m_root->GetGameObject().GetLink(xn::GameFirstCharacter))
                                         : ObjectIdOf(speaker);
    if (id == -1) return -1;
    auto known = m_speakerColours.find(id);
    if (known != m_speakerColours.end()) return known->second;
    int32_t slot = id % kSlots;
    for (int32_t tries = 0; tries < kSlots && m_usedSlots[slot]; ++tries)
        slot = (slot + 1) % kSlots;
    if (m_usedSlots[slot]) slot = id % kSlots;
    m_usedSlots[slot] = true;
    m_speakerColours[id] = slot;
    return slot;
}

// Writes the headings still missing on the path, outermost first, and marks them so that the next
// text in the same place does not repeat them. Dialog parts get no heading and stay unmarked.
void TextExporterRtf::WriteHeadings(std::string& file, TBreadcrumbs& breadcrumbs) const {
    for (size_t depth = 0; depth < breadcrumbs.size(); ++depth) {
        auto& [object, written] = breadcrumbs[depth];
        if (written || ObjectTableOf(object) == eDialogParts) continue;
        const std::string name = Name(object);
        if (depth == 0) {
            Section(file, "{\\par\\pard\\b\\f0\\fs34", name, "\\line\\par}");
        } else if (depth == 1) {
            Section(file, "{\\par\\pard\\b\\f0\\pncf1\\fs30", name,
                    ("\\line}{\\pard\\b\\f0\\pncf1\\fs20 " + std::string(142, '.') + "\\line}").c_str());
        } else if (depth == 2) {
            Section(file, "{\\b\\f0\\fs28\\cf17", name, "\\line}");
        } else {
            // Deep places keep a readable size instead of shrinking to nothing.
            const int32_t size = std::max<int32_t>(20, 32 - 2 * static_cast<int32_t>(depth));
            Section(file, "{\\b\\f0\\fs" + std::to_string(size), name, "\\line\\par}");
        }
        written = true;
    }
}

// Writes one text unless a filter drops it. The breadcrumbs may be null, which means no headings;
// unfiltered lets a text through whoever speaks it, but does not lift the speech filter or the
// check for a disabled action part.
void TextExporterRtf::WriteTextBlock(std::string& file, const TTesObjRef& text, const TTesObjRef& speaker,
                                     int32_t kind, TBreadcrumbs* breadcrumbs, bool unfiltered) {
    if (IsEmptyText(text)) return;
    std::string wording, speech;
    const int32_t language = ObjectIdOf(m_activeLanguage);
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records && language != -1)
        for (const TTextRecord& record : *records)
            if (record.language == language) {
                wording = record.text.c_str();
                speech = record.sound.c_str();
                break;
            }
    TTesObjRef parent = text.GetParent();
    if (ObjectTableOf(parent) == eActionParts && parent.GetBool(xn::ActionPartDisabled)) return;
    if (wording.empty()) return;
    // Filter 1 keeps texts without a speech file, 2 those with one, 0 and 3 keep both, and other
    // values write nothing.
    if (m_speechFilter == 1 && !speech.empty()) return;
    if (m_speechFilter == 2 && speech.empty()) return;
    if (m_speechFilter < 0 || m_speechFilter > 3) return;
    if (!unfiltered && !m_fileCharacter.IsEmpty() && !IsFileCharacter(speaker)) return;
    // Headings wait until the text has passed every filter, so a place without any written text
    // leaves no heading. Looking at the last flag is enough, as the marks are set from the top
    // down.
    if (breadcrumbs && !breadcrumbs->empty() && !breadcrumbs->back().second) WriteHeadings(file, *breadcrumbs);
    std::string label = Name(speaker);
    if (speaker.IsEmpty())
        label = kind == kSaid ? m_currentCharacterCaption : kind == kNarration ? m_speakerCaption : std::string();
    // Slots count from 0, the document's colours from 1.
    const std::string colour = std::to_string(ColourSlot(speaker) + 1);
    Line(file, "{{\\chshdng0\\chcbpat" + colour + "\\chcfpat" + colour + "\\cb" + colour + " ");
    Line(file, RtfEscape(label) + "}: {\\i (ID " + std::to_string(ObjectIdOf(text)) + ")}");
    Line(file, "\\line}");
    Line(file, "{\\b ");
    Line(file, RtfEscape(WithoutPauseTags(StripTextTags(wording))));
    Line(file, "\\line\\line}");
    ++m_blockCount;
}

// Writes an action's lines and follows the actions it calls. The id goes into the set before the
// parts are read, so an action is written once until the set is cleared, and a call that leads
// back to it ends at once.
void TextExporterRtf::WalkAction(std::string& file, const TTesObjRef& action, std::vector<int32_t>& callStack,
                                 TBreadcrumbs* breadcrumbs) {
    if (action.IsEmpty() || !m_writtenActions.insert(ObjectIdOf(action)).second) return;
    callStack.push_back(ObjectIdOf(action));
    const TObjectVector parts = Sorted(action, xn::ActionActionParts);
    // The choice is made for the whole action: if the file's character has one line in it, the
    // other speakers' lines are written too and show what it answers to. Called actions are
    // followed either way and judged by their own parts.
    const bool include = m_fileCharacter.IsEmpty() || SpeaksIn(parts);
    for (const TTesObjRef& part : parts) {
        const int32_t command = part.GetInt(xn::ActionPartCommand);
        if (command == kCommandSay && include)
            WriteTextBlock(file, part.GetLink(xn::ActionPartLink), part.GetLink(xn::ActionPartAltLink), kSaid,
                           breadcrumbs, true);
        else if (command == kCommandNarrate && include)
            WriteTextBlock(file, part.GetLink(xn::ActionPartLink), TTesObjRef(), kNarration, breadcrumbs, true);
        else if (command == kCommandCallAction && part.GetInt(xn::ActionPartInt) == 0) {
            TTesObjRef called = part.GetLink(xn::ActionPartLink);
            if (std::find(callStack.begin(), callStack.end(), ObjectIdOf(called)) == callStack.end())
                WalkAction(file, called, callStack, breadcrumbs);
        }
    }
    callStack.pop_back();
}

// Follows every link the table's schema declares, so the walk needs no knowledge of the single
// tables. The game object's schema is asked for with -1.
void TextExporterRtf::WalkLinks(std::string& file, TBreadcrumbs& breadcrumbs, const TTesObjRef& object) {
    const TTypeGroup* schema = m_root->GetTableSchema(ObjectTableOf(object) == eGameObject ? -1 : ObjectTableOf(object));
    if (!schema) return;
    for (const TFieldDef& field : schema->GetFields()) {
        if (field.fieldId == xn::ParticleContainerPreviewScene || field.fieldId == xn::SceneTestCharacter) continue;
        TObjectVector targets;
        if (field.type == kTypeLink)
            targets.push_back(object.GetLink(field.fieldId));
        else if (field.type == kTypeLinkList)
            targets = Sorted(object, field.fieldId);
        for (const TTesObjRef& target : targets) {
            if (target.IsEmpty() || target == m_fileCharacter) continue;
            breadcrumbs.emplace_back(target, false);
            // Hand on target and not a reference into breadcrumbs: deeper levels add to that
            // vector, which may move its elements. Each entry is taken off again after the call,
            // so the path always matches the current depth.
            WalkObject(file, breadcrumbs, target);
            breadcrumbs.pop_back();
        }
    }
}

// Links can form circles, so an object is marked before its own links are followed. The key needs
// the table as well as the id.
void TextExporterRtf::WalkObject(std::string& file, TBreadcrumbs& breadcrumbs, const TTesObjRef& object) {
    if (object.IsEmpty() || !m_visitedObjects.emplace(ObjectTableOf(object), ObjectIdOf(object)).second) return;
    switch (ObjectTableOf(object)) {
    case eActions: {
        std::vector<int32_t> callStack;
        WalkAction(file, object, callStack, &breadcrumbs);
        // WalkAction has already followed the parts, so the general link walk is left out for
        // actions.
        return;
    }
    case eDialogParts: {
        // If the part's action holds a line of the file's character, option and answer are written
        // as well, whoever speaks them. The action itself comes after them, through the link walk
        // below.
        const bool include = SpeaksIn(Sorted(object.GetLink(xn::DialogPartAction), xn::ActionActionParts));
        TTesObjRef dialog = object.GetParent();
        WriteTextBlock(file, OptionText(object), dialog.GetLink(xn::DialogCharacter), kSaid, &breadcrumbs, include);
        WriteTextBlock(file, object.GetLink(xn::DialogPartAnswerText), dialog.GetParent(), kAnswer, &breadcrumbs,
                       include);
        break;
    }
    case eCommentSetEntries:
        WriteTextBlock(file, object.GetLink(xn::CommentSetEntryText), object.GetParent().GetParent(), kSaid,
                       &breadcrumbs, false);
        break;
    default:
        break;
    }
    WalkLinks(file, breadcrumbs, object);
}

// Writes a dialog and, below each part, the dialog it leads to. Just the current path is checked,
// so a dialog that two parts lead to appears under both, while A to B to A stops at the second A.
// Both speakers are handed down unchanged to the following dialogs.
void TextExporterRtf::WalkDialog(std::string& file, const TTesObjRef& dialog, const TTesObjRef& optionSpeaker,
                                 const TTesObjRef& answerSpeaker, std::vector<int32_t>& dialogPath) {
    // A chain of next dialogs may lead back to one on the current path.
    if (std::find(dialogPath.begin(), dialogPath.end(), ObjectIdOf(dialog)) != dialogPath.end()) return;
    dialogPath.push_back(ObjectIdOf(dialog));
    for (const TTesObjRef& part : Sorted(dialog, xn::DialogDialogParts)) {
        Section(file, "{\\b", GetDialogPartOutlineNumber(part).ToUtf8(), "\\line}");
        WriteTextBlock(file, OptionText(part), optionSpeaker, kSaid, nullptr, false);
        WriteTextBlock(file, part.GetLink(xn::DialogPartAnswerText), answerSpeaker, kAnswer, nullptr, false);
        std::vector<int32_t> callStack;
        WalkAction(file, part.GetLink(xn::DialogPartAction), callStack, nullptr);
        TTesObjRef next = part.GetLink(xn::DialogPartNextDialog);
        if (!next.IsEmpty()) WalkDialog(file, next, optionSpeaker, answerSpeaker, dialogPath);
    }
    dialogPath.pop_back();
}

// A failure does not stop the export: the remaining files are still tried, and Export returns -1
// at the end.
void TextExporterRtf::Write(const wxString& path, const std::string& rtf) {
    if (WriteWholeFile(path, rtf)) return;
    if (GetLogLevel() >= 0) Log(0, L"Could not create file '%s' for exporting texts.", path.wc_str());
    m_failed = true;
}

void TextExporterRtf::ExportPerCharacter(TTessarline& root, const wxString& path, const TTesObjRef& selected) {
    TObjectVector characters;
    root.GetObjects(eCharacters, characters, false);
    TTesObjRef game = root.GetGameObject();
    for (const TTesObjRef& character : characters) {
        if (!selected.IsEmpty() && !(character == selected)) continue;
        m_fileCharacter = character;
        m_fileCharacterIsFirst = game.GetLink(xn::GameFirstCharacter) == character;
        const wxString file = ReplaceFileName(path, FileNamePart(Name(character)), std::string());
        // Each character's file walks the whole game anew; with the marks of the previous
        // character, it would skip everything already seen.
        m_writtenActions.clear();
        m_visitedObjects.clear();
        const int32_t before = m_blockCount;
        std::string rtf;
        AppendRtfStart(rtf, Name(character));
        TBreadcrumbs breadcrumbs;
        // The walk starts with the game object's links, not the object itself, so the first
        // heading level is what the game links to.
        WalkLinks(rtf, breadcrumbs, game);
        Line(rtf, "}");
        // A character who says nothing gets no file, not even an old one.
        if (m_blockCount == before)
            RemoveFile(file);
        else
            Write(file, rtf);
    }
    // With a character left in place, a later export per scene or dialog would drop the lines of
    // other speakers.
    m_fileCharacter = TTesObjRef();
    m_fileCharacterIsFirst = false;
}

void TextExporterRtf::ExportPerScene(TTessarline& root, const wxString& path) {
    TObjectVector scenes;
    root.GetObjects(eScenes, scenes, false);
    for (const TTesObjRef& scene : scenes) {
        std::string rtf;
        AppendRtfStart(rtf, Name(scene));
        // Every action gets its heading, even if none of its texts pass the filters, since no
        // breadcrumbs are used here. The scene's own actions come first, then those of its
        // objects.
        auto actions = [this, &rtf](const TTesObjRef& owner, int32_t field) {
            for (const TTesObjRef& action : Sorted(owner, field)) {
                Section(rtf, "{\\par\\pard\\b\\f0\\fs24", Name(action), "\\line\\par}");
                std::vector<int32_t> callStack;
                WalkAction(rtf, action, callStack, nullptr);
            }
        };
        actions(scene, xn::SceneActions);
        for (const TTesObjRef& object : Sorted(scene, xn::SceneObjects)) {
            Section(rtf, "{\\par\\pard\\b\\f0\\fs26", Name(object), "\\line\\par}");
            actions(object, xn::ObjectActions);
        }
        Line(rtf, "}");
        Write(ReplaceFileName(path, FileNamePart(Name(scene)), std::string()), rtf);
    }
}

void TextExporterRtf::ExportPerDialog(TTessarline& root, const wxString& path, const TTesObjRef& selectedCharacter,
                                      const TTesObjRef& selectedDialog) {
    TObjectVector characters;
    root.GetObjects(eCharacters, characters, false);
    for (const TTesObjRef& character : characters) {
        // An empty selection stands for all characters, and likewise below for all dialogs.
        if (!selectedCharacter.IsEmpty() && !(character == selectedCharacter)) continue;
        for (const TTesObjRef& dialog : Sorted(character, xn::CharacterDialogs)) {
            if (!selectedDialog.IsEmpty() && !(dialog == selectedDialog)) continue;
            std::string rtf;
            AppendRtfStart(rtf, Name(character) + " - " + Name(dialog));
            std::vector<int32_t> dialogPath;
            WalkDialog(rtf, dialog, dialog.GetLink(xn::DialogCharacter), dialog.GetParent(), dialogPath);
            Line(rtf, "}");
            const std::string name = FileNamePart(Name(character)) + "_" + FileNamePart(Name(dialog));
            Write(ReplaceFileName(path, name, std::string()), rtf);
        }
    }
}

// The character mode wins when both flags are set. A single file that could not be written makes
// the result -1, even though the other files may be in place.
int32_t TextExporterRtf::Export(TTessarline& root, const wxString& path, const TTesObjRef& activeLanguage,
                                const TTesObjRef& character, const TTesObjRef& dialog, int32_t speechFilter,
                                bool perCharacter, bool perScene) {
    m_root = &root;
    m_speechFilter = speechFilter;
    m_activeLanguage = activeLanguage;
    m_currentCharacterCaption = tr(L"ExportTextsCurrentCharacter").ToUtf8();
    m_speakerCaption = tr(L"ExportTextsSpeaker").ToUtf8();
    m_blockCount = 0;
    m_failed = false;
    m_fileCharacterIsFirst = false;
    m_writtenActions.clear();
    m_visitedObjects.clear();
    if (perCharacter)
        ExportPerCharacter(root, path, character);
    else if (perScene)
        ExportPerScene(root, path);
    else
        ExportPerDialog(root, path, character, dialog);
    return m_failed ? -1 : m_blockCount;
}
