// The user-interface texts of the loaded language: keys (without their "#")
// and texts, read from "xml/language.N.name.xml", and the lookup behind tr.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GuiLanguageTable {
public:
    static constexpr size_t kBuckets = 128;

    // The stored text, null when the key is missing.
    const std::string* Find(std::string_view key) const;
    // Replaces the text of a key present; appends a new key at its chain's end.
    void Set(const std::string& key, const std::string& text);
    void Clear();
    // Takes the key out; false when it was not there.
    bool Erase(const std::string& key);
    // Buckets 0 to 127, each chain in order.
    void AppendKeys(std::vector<std::string>& out) const;
    size_t Count() const;

    static size_t BucketOf(std::string_view key);

    // The language's own name, the file root's "name" ("English").
    const std::string& Name() const { return name; }
    void SetName(std::string text) { name = std::move(text); }

private:
    std::string name;
    struct TEntry {
        std::string key;
        std::string text;
    };
    std::vector<TEntry> m_buckets[kBuckets];
};

GuiLanguageTable& GuiTexts();

// The translation of a "#" key or a bare word; a missing one is returned as
// given, a stored text loses a leading "~".
std::string TranslateText(const std::string& text);

// True when the whole file was read; the table is replaced only then. A
// wrong root, a root without "name" or an entry without "name" or "text"
// keeps the table as it was.
bool LoadLanguageFile(const char* path);
// The same over text in memory, parsed in place.
bool LoadLanguageText(char* text);
void GetAllTextKeys(std::vector<std::string>& out);
// The open project's interface classes take their built-in names ("#"-less
// keys such as "MainInterface") in the interface language as their names.
void TranslateInterfaceClassNames();
// A new game's first language comes without a name, and the Game page's
// default language and every text column would show it blank: unnamed, the
// open project's standard language takes the interface language's name.
void NameNewGameLanguage();

// Makes tr (of the data layer and of the commands) use the table.
void InstallLanguageLookup();
