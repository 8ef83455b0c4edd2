/*
 * Replaces a shared starting text across a set of objects, in file paths for one dialog and in
 * object names for the other. The base dialog runs the flow: SetObjects stores the objects, calls
 * Collect to fill entries, proposes a start in both boxes, and the preview is rebuilt whenever
 * either box changes. OK leads to Apply, which runs Write inside one command group. Write reads
 * the objects again and takes the box texts as they then stand, so entries and preview serve the
 * display only.
 */
#include "structure_dialogs/DlgRelocate.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/ObjectReferences.h"
#include "structure_dialogs/ExplorerSupport.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"

#include <unordered_set>

namespace {

using namespace explorer;

constexpr int32_t kPathType = 3;
constexpr int32_t kSpriteListType = 7;
constexpr int32_t kPathListType = 11;
constexpr int32_t kSpriteType = 15;
constexpr int32_t kRecordListType = 18;

// An empty prefix matches any text, so an empty search makes the replace functions put the
// replacement in front of every entry.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string NormalizedPath(const wxString& path) {
    std::string text = Utf8(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    return out;
}

// The pointers refer to the schema's own field definitions. Fields whose GetProjectTo is not -1
// are left out, and without a root or a schema the list is empty.
std::vector<const TFieldDef*> FieldsOf(const TTesObjRef& object) {
    std::vector<const TFieldDef*> out;
    TTessarline* root = GetTessarline();
    const TTypeGroup* schema = root != nullptr ? root->GetTableSchema(object.GetRef().tableIndex) : nullptr;
    if (schema == nullptr) return out;
    for (const TFieldDef& field : schema->GetFields())
        if (field.GetProjectTo() == -1) out.push_back(&field);
    return out;
}

// The pictures of a sprite or a sprite list and the sound files of a text's
// records, normalised; empty for every other field.
std::vector<std::string> PicturePaths(const TTesObjRef& object, const TFieldDef& field) {
    std::vector<std::string> out;
    const int32_t id = field.GetFieldId();
    if (field.GetType() == kSpriteType) out.push_back(NormalizedPath(object.GetSprite(id).path.ToWx()));
    if (field.GetType() == kSpriteListType) {
        TSpriteList sprites;
        object.GetSprites(id, sprites);
        for (const TSprite& sprite : sprites)
            out.push_back(NormalizedPath(sprite.path.ToWx()));
    }
    if (field.GetType() == kRecordListType) {
        TRecordList records;
        object.GetRecordList(id, records);
        for (const TTextRecord& record : records)
            out.push_back(NormalizedPath(record.sound.ToWx()));
    }
    return out;
}

// Gives the paths as stored, neither normalised nor filtered. Write depends on the empty ones
// being there, as it rebuilds the whole list from this result.
std::vector<std::string> PathList(const TTesObjRef& object, int32_t field) {
    TStringList paths;
    object.GetPaths(field, paths);
    std::vector<std::string> out;
    for (const TUtf8String& path : paths) out.emplace_back(path.c_str());
    return out;
}

} // namespace

std::string StartingPrefix(const std::vector<std::string>& entries) {
    std::string start;
    for (const std::string& entry : entries) {
        if (start.empty()) {
            start = entry;
            continue;
        }
        if (entry.empty()) continue;
        const size_t shorter = std::min(start.size(), entry.size());
        size_t at = 0;
        while (at < shorter && start[at] == entry[at]) ++at;
        if (at > 0 && at < shorter) start.resize(at);
    }
    return start;
}

std::string ReplacePrefix(const std::string& text, const std::string& search, const std::string& replace) {
    if (!StartsWith(text, search)) return text;
    return replace + text.substr(search.size());
}

// The list form of ReplacePrefix; assigning into existing strings lets their memory be reused from
// one preview to the next. out must be a different vector from entries, because out[at] is
// overwritten before the rest of text is appended.
void ReplacePrefixes(const std::vector<std::string>& entries, const std::string& search,
                     const std::string& replace, std::vector<std::string>& out) {
    out.resize(entries.size());
    for (size_t at = 0; at < entries.size(); ++at) {
        const std::string& text = entries[at];
        if (!StartsWith(text, search)) {
            out[at].assign(text);
            continue;
        }
        out[at].assign(replace);
        out[at].append(text, search.size(), std::string::npos);
    }
}

DlgPrefixReplace::DlgPrefixReplace(const std::string& title) : Dialog(title) {
    CreateControls();
}

void DlgPrefixReplace::CreateControls() {
    sourceItems = new StringVecDataProvider;
    previewItems = new StringVecDataProvider;
    searchBox = new TextBox;
    replaceBox = new TextBox;
    sourceList = new ListBox(sourceItems);
    previewList = new ListBox(previewItems);
    searchBox->changeListeners.push_back([this] { UpdatePreview(); });
    replaceBox->changeListeners.push_back([this] { UpdatePreview(); });
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    const auto row = [rows](Component* left, Component* right) {
        auto* pair = new AlignSizer(0);
        rows->AddSizer(pair, -1, 0);
        pair->Add(left, -1, 0);
        pair->Add(right, -1, 0);
    };
    row(new Label(tr("Search")), new Label(tr("Replace")));
    row(searchBox, replaceBox);
    row(new ScrollPane(sourceList), new ScrollPane(previewList));
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    ok->clickHandlers.push_back([this] { Apply(); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    row(ok, cancel);
    SetRectScaled(0, 0, 800, 600);
}

// Adds to objects without clearing what is there, so it suits one call per dialog. Empty
// references are dropped here, which lets Collect and Write use each object unchecked.
void DlgPrefixReplace::SetObjects(const std::vector<TTesObjRef>& selection) {
    for (const TTesObjRef& object : selection)
        if (!object.IsEmpty()) objects.push_back(object);
    Collect();
    sourceItems->SetItems(entries);
    sourceList->ClearItemState(-1);
    const std::string start = StartingPrefix(entries);
    searchBox->SetText(start);
    replaceBox->SetText(start);
    UpdatePreview();
}

std::string DlgPrefixReplace::ReplacePrefix(const std::string& text) const {
    return ::ReplacePrefix(text, searchBox->GetText(), replaceBox->GetText());
}

void DlgPrefixReplace::UpdatePreview() {
    ReplacePrefixes(entries, searchBox->GetText(), replaceBox->GetText(), preview);
    previewItems->SetItems(preview);
    previewList->ClearItemState(-1);
}

void DlgPrefixReplace::Apply() {
    {
        // The inner block ends the command group before the link events go out and the dialog
        // closes.
        CommandGroup group(Wide(tr(CaptionKey())));
        Write();
    }
    DispatchLinkEvents();
    Close(1);
}

DlgRelocate::DlgRelocate() : DlgPrefixReplace(tr("Relocate")) {}

void DlgRelocate::Collect() {
    // Breadth first through the owned children, each object once: owning
    // links that form a cycle must not make the walk endless.
    std::unordered_set<TTessarlineObject*> seen;
    std::vector<TTesObjRef> walk;
    for (const TTesObjRef& object : objects)
        if (seen.insert(object.Get()).second) walk.push_back(object);
    for (size_t at = 0; at < walk.size(); ++at) {
        // Copied, not referenced: push_back below may move the vector's storage. The loop goes by
        // index for the same reason, and so also visits the children added on the way.
        const TTesObjRef owner = walk[at];
        for (const TFieldDef* field : FieldsOf(owner)) {
            if (field->GetType() != kLinkType && field->GetType() != kLinkListType) continue;
            // A single owning link (an object's sprite) holds a child too.
            TObjectVector linked;
            if (field->GetType() == kLinkType)
                linked.push_back(owner.GetLink(field->GetFieldId()));
            else if (!owner.GetLinks(field->GetFieldId(), 0, linked))
                continue;
            // Only a child whose parent is this owner is followed, so objects that are merely
            // linked to are not drawn in.
            for (const TTesObjRef& child : linked)
                if (!child.IsEmpty() && child.GetParent() == owner && seen.insert(child.Get()).second)
                    walk.push_back(child);
        }
    }
    // From here on objects holds the owned children too, which is how Write reaches their fields.
    objects = walk;
    // Each file once, however many objects use it: the lists show what
    // moves, and OK rewrites every field that names it all the same.
    std::unordered_set<std::string> listed;
    const auto add = [&](const std::string& path) {
        if (!path.empty() && listed.insert(path).second) entries.push_back(path);
    };
    for (const TTesObjRef& object : objects) {
        for (const TFieldDef* field : FieldsOf(object)) {
            if (field->GetType() == kPathType) add(NormalizedPath(object.GetPathWx(field->GetFieldId())));
            if (field->GetType() == kPathListType)
                for (const std::string& path : PathList(object, field->GetFieldId())) add(path);
            for (const std::string& path : PicturePaths(object, *field)) add(path);
        }
    }
}

// An empty path stays empty; otherwise an empty search would turn it into the bare replacement.
// The first normalising gives the form the list shows, the second tidies what the replacement
// brought in: with art/ replaced by gfx\, the stored art\a.png becomes art/a.png, then gfx\a.png,
// then gfx/a.png.
std::string DlgRelocate::Moved(const TUtf8String& path) {
    const std::string stored = path.c_str();
    return stored.empty() ? stored : NormalizedPath(Wide(ReplacePrefix(NormalizedPath(Wide(stored)))));
}

// A sprite, a sprite list or a text's records with their files moved, as the
// value of a command; empty when no file moves.
std::optional<TCommandValue> DlgRelocate::MovedPictures(const TTesObjRef& object, const TFieldDef& field) {
    // The command value carries the whole field, so one moved file rewrites a full list. Sprites
    // and records are changed as copies that keep everything but their path.
    const int32_t id = field.GetFieldId();
    bool changed = false;
    std::optional<TCommandValue> value;
    if (field.GetType() == kSpriteType) {
        TSprite sprite = object.GetSprite(id);
        const std::string moved = Moved(sprite.path);
        // Compared with the stored text, so a path with backslashes counts as changed even when
        // the search does not match, and is then saved in normalised form.
        changed = moved != sprite.path.c_str();
        sprite.path = TUtf8String::FromCStr(moved.c_str());
        value = TCommandValue::Sprite(sprite);
    } else if (field.GetType() == kSpriteListType) {
        TSpriteList sprites;
        object.GetSprites(id, sprites);
        for (TSprite& sprite : sprites) {
            const std::string moved = Moved(sprite.path);
            changed = changed || moved != sprite.path.c_str();
            sprite.path = TUtf8String::FromCStr(moved.c_str());
        }
        value = TCommandValue::ListOf(sprites, TCommandValue::Sprite);
    } else if (field.GetType() == kRecordListType) {
        TRecordList records;
        object.GetRecordList(id, records);
        for (TTextRecord& record : records) {
            const std::string moved = Moved(record.sound);
            changed = changed || moved != record.sound.c_str();
            record.sound = TUtf8String::FromCStr(moved.c_str());
        }
        value = TCommandValue::ListOf(records, TCommandValue::Record);
    }
    return changed ? value : std::nullopt;
}

// A field has one type, so at most one of the three parts below acts on it, and a command runs
// only where the stored value would change.
void DlgRelocate::Write() {
    for (const TTesObjRef& object : objects) {
        for (const TFieldDef* field : FieldsOf(object)) {
            const int32_t id = field->GetFieldId();
            if (const std::optional<TCommandValue> pictures = MovedPictures(object, *field)) {
                TEditCommand::SetValue(object, id, *pictures).Run();
            }
            if (field->GetType() == kPathType) {
                const std::string stored = Utf8(object.GetPathWx(id));
                if (stored.empty()) continue;
                const std::string moved = NormalizedPath(Wide(ReplacePrefix(NormalizedPath(Wide(stored)))));
                if (moved == stored) continue;
                TEditCommand::SetValue(object, id, TCommandValue::Text(Wide(moved))).Run();
            }
            if (field->GetType() != kPathListType) continue;
            std::vector<TCommandValue> paths;
            bool changed = false;
            // Every path goes into the new list, changed or not, so that length and order survive.
            // The prefix is matched against the path as stored, which is also how Collect lists
            // these.
            for (const std::string& path : PathList(object, id)) {
                const std::string moved = path.empty() ? path : ReplacePrefix(path);
                changed = changed || moved != path;
                paths.push_back(TCommandValue::Text(TUtf8String::FromCStr(moved.c_str()).ToWx()));
            }
            if (!changed) continue;
            TEditCommand::SetValue(object, id, TCommandValue::List(paths)).Run();
        }
    }
}

DlgRename::DlgRename() : DlgPrefixReplace(tr("BatchRename")) {}

// One entry per selected object in the same order, duplicates included; owned children are not
// visited.
void DlgRename::Collect() {
    for (const TTesObjRef& object : objects) entries.emplace_back(object.GetName().c_str());
}

// Matching is case sensitive and starts at the first character: Door replaced by Gate turns
// Door_01 into Gate_01 and leaves OldDoor and door_02. Unchanged names get no command.
void DlgRename::Write() {
    for (const TTesObjRef& object : objects) {
        const std::string name(object.GetName().c_str());
        const std::string renamed = ReplacePrefix(name);
        if (renamed == name) continue;
        TEditCommand::SetName(object, Wide(renamed)).Run();
    }
}
