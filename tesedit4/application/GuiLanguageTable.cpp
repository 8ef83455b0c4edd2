/*
 * Reads a language document into a table of keys and texts and answers the interface's translation
 * lookups from it. Loading fills a separate table and moves it over the shared one only when the
 * whole document was read. TranslateText then serves direct callers and the lookups that
 * InstallLanguageLookup registers. The functions that name project objects use the same table, so
 * a language has to be loaded before them. No lock guards the table.
 */
#include "application/GuiLanguageTable.h"

#include <cstring>
#include <memory>

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/DefinitionDocuments.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "files/XmlDocument.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

bool IsNamed(const TXmlNode* node, const char* name) {
    const size_t length = std::strlen(name);
    return node->name_size() == length && std::memcmp(node->name(), name, length) == 0;
}

bool IsElementNode(const TXmlNode* node) { return node->type() == rapidxml::node_element; }

bool HasChildElement(const TXmlNode* node) {
    for (const TXmlNode* child = node->first_node(); child; child = child->next_sibling())
        if (IsElementNode(child)) return true;
    return false;
}

// Each scan goes on after what it put in, so an inserted character is never
// read again as the start of an escape.
void ReplaceAll(std::string& text, const char* from, char to) {
    const size_t length = std::strlen(from);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
        text.replace(at, length, 1, to);
}

std::string Unescaped(std::string text) {
    ReplaceAll(text, "\\t", '\t');
    ReplaceAll(text, "<br/>", '\n');
    ReplaceAll(text, "\\n", '\n');
    return text;
}

// Returns false so that a reader can log and fail in one statement.
bool MissingAttribute(const wchar_t* name) {
    if (GetLogLevel() >= 0) Log(0, L"Attribute '%s' not found.", name);
    return false;
}

bool ReadEntries(TXmlNode* root, GuiLanguageTable& table) {
    for (TXmlNode* group = root->first_node(); group; group = group->next_sibling()) {
        // A child of the root without child elements is no group of entries and is passed over
        // without an error.
        if (!IsElementNode(group) || !HasChildElement(group)) continue;
        for (TXmlNode* entry = group->first_node(); entry; entry = entry->next_sibling()) {
            if (!IsElementNode(entry)) continue;
            TXmlAttribute* name = entry->first_attribute("name", 4, true);
            if (!name) return MissingAttribute(L"name");
            TXmlAttribute* text = entry->first_attribute("text", 4, true);
            if (!text) return MissingAttribute(L"text");
            const std::string key(name->value(), name->value_size());
            const std::string value(text->value(), text->value_size());
            // An entry with an empty text shows its key: name "Cancel" with text "" stores
            // "Cancel". Only a real text has its escapes replaced.
            table.Set(key, value.empty() ? key : Unescaped(value));
        }
    }
    return true;
}

bool ReadLanguageDocument(TXmlDocument& document) {
    TXmlNode* root = document.first_node();
    if (!root || !IsNamed(root, "language")) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid root-element. Expected <language>.");
        return false;
    }
    const TXmlAttribute* name = root->first_attribute("name", 4, true);
    if (!name) return MissingAttribute(L"name");
    // Read aside: a file that fails half way leaves the table as it was.
    GuiLanguageTable fresh;
    if (!ReadEntries(root, fresh)) return false;
    fresh.SetName(std::string(name->value(), name->value_size()));
    GuiTexts() = std::move(fresh);
    return true;
}

} // namespace

// Mixes the key byte by byte and takes the remainder by 128. The bucket also decides the order in
// which AppendKeys lists the keys, so another hash would change that order.
size_t GuiLanguageTable::BucketOf(std::string_view key) {
    uint64_t h = 0;
    for (const char c : key) {
        // Sign extension is spelled out because the signedness of char differs between platforms:
        // byte C3 adds -61 everywhere, not 195 on some.
        h += static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return static_cast<size_t>(h % kBuckets);
}

const std::string* GuiLanguageTable::Find(std::string_view key) const {
    // The pointer returned leads into the chain, so it holds only until the table is next changed.
    for (const TEntry& entry : m_buckets[BucketOf(key)])
        if (entry.key == key) return &entry.text;
    return nullptr;
}

void GuiLanguageTable::Set(const std::string& key, const std::string& text) {
    std::vector<TEntry>& chain = m_buckets[BucketOf(key)];
    for (TEntry& entry : chain) {
        if (entry.key != key) continue;
        // A key given twice keeps its first place in the chain and takes the last text.
        entry.text = text;
        return;
    }
    chain.push_back({key, text});
}

bool GuiLanguageTable::Erase(const std::string& key) {
    std::vector<TEntry>& chain = m_buckets[BucketOf(key)];
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        if (it->key != key) continue;
        chain.erase(it);
        return true;
    }
    return false;
}

void GuiLanguageTable::Clear() {
    name.clear();
    for (auto& chain : m_buckets) chain.clear();
}

void GuiLanguageTable::AppendKeys(std::vector<std::string>& out) const {
    for (const auto& chain : m_buckets)
        for (const TEntry& entry : chain) out.push_back(entry.key);
}

size_t GuiLanguageTable::Count() const {
    size_t count = 0;
    for (const auto& chain : m_buckets) count += chain.size();
    return count;
}

GuiLanguageTable& GuiTexts() {
    static GuiLanguageTable table;
    return table;
}

std::string TranslateText(const std::string& text) {
    std::string_view key = text;
    // With "OK" stored as "~Okay", both "#OK" and "OK" give "Okay". An unknown "#Foo" comes back
    // with its "#", since the untouched argument is returned.
    if (!key.empty() && key[0] == '#') key.remove_prefix(1);
    const std::string* found = GuiTexts().Find(key);
    if (!found) return text;
    // Only one "~" is dropped, so a text meant to begin with one is stored with two.
    if (!found->empty() && (*found)[0] == '~') return found->substr(1);
    return *found;
}

bool LoadLanguageFile(const char* path) {
    if (GetLogLevel() > 1) Log(2, L"Loading '%s'...", wxString::FromCStr(path).wc_str());
    const std::unique_ptr<TXmlFileDocument> document = LoadEditorXml(path, L"Failed to parse document");
    return document && ReadLanguageDocument(*document);
}

bool LoadLanguageText(char* text) {
    TXmlDocument document;
    // The parser writes into the buffer and its nodes point there, so the text must be writable.
    // The table copies its strings, and the buffer may go once this returns.
    return ParseEditorXml(document, text, L"Failed to parse document") && ReadLanguageDocument(document);
}

void GetAllTextKeys(std::vector<std::string>& out) { GuiTexts().AppendKeys(out); }

void TranslateInterfaceClassNames() {
    TTessarline* data = GetTessarline();
    TObjectVector classes;
    if (data == nullptr || !data->GetObjects(eInterfaceClasses, classes, false)) return;
    for (TTesObjRef item : classes) {
        // The key is read from the class name field, not from the present name, so a name that is
        // already translated is not looked up as a key.
        const std::string key = item.GetString(xn::InterfaceClassName).c_str();
        item.SetName(TUtf8String(wxString::FromStdString(TranslateText(key))));
    }
}

void NameNewGameLanguage() {
    TTessarline* data = GetTessarline();
    const std::string& name = GuiTexts().Name();
    if (data == nullptr || name.empty()) return;
    TTesObjRef language = data->GetGameObject().GetLink(xn::GameStandardLanguage);
    // A language that already has a name keeps it, so running this again does not overwrite the
    // user's wording.
    if (language.IsEmpty() || language.GetName().c_str()[0] != 0) return;
    language.SetName(TUtf8String(wxString::FromStdString(name)));
}

void InstallLanguageLookup() {
    // The two lookups differ in string type only; the second converts to UTF-8 and back around the
    // same TranslateText.
    SetTextLookup(&TranslateText);
    SetTranslator([](const wxString& key) { return wxString::FromStdString(TranslateText(key.ToUtf8())); });
}
