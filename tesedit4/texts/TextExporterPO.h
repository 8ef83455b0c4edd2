// Texts as a gettext PO file whose comment lines carry the text ids and the
// speech files, so that the PO import can put each translation back. Texts
// with the same wording and speech file share one entry.
#pragma once

#include <string>
#include <unordered_map>

#include "texts/TextExporter.h"

class TextExporterPO : public TextExporter {
public:
    std::string GetExtension() const override { return "po"; }
    void Prepare(const TObjectVector& texts) override;
    void WriteHeader(std::string& file, const TTesObjRef& activeLanguage, const TTesObjRef& translationLanguage,
                     const TTesObjRef& character, bool characterFile) override;
    void WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                    const std::string& activeSpeech, const std::string& translated,
                    const std::string& translatedSpeech) override;

private:
    // Wording "#" speech file → the one text with it, or -1 once shared.
    std::unordered_map<std::string, int32_t> m_firstIds;
    // Shared keys → every id with them, in export order ("12,57").
    std::unordered_map<std::string, std::string> m_idLists;
    // The key of the entry being written, kept to spare an allocation a text.
    std::string m_key;
};

// The text as it stands between a PO string's quotes: \\ \" \n \t escaped,
// a carriage return dropped (the file's lines end in CR LF, LF or nothing).
void AppendPoEscaped(std::string& out, const std::string& text);
