// Texts as a gettext PO file whose comment lines carry the text ids and the
// speech files, so that the PO import can put each translation back. Texts
// with the same wording and speech file share one entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
    // The position of the text in the prepared list, or -1.
    int32_t PositionOf(int32_t id);
    void AppendGroupIds(std::string& file, int32_t first) const;

    // The prepared texts' ids in export order, and for each the first text
    // with its wording and speech file and the next one after it (-1: none).
    std::vector<int32_t> m_ids;
    std::vector<int32_t> m_first;
    std::vector<int32_t> m_next;
    // Where the search for the next written text starts.
    size_t m_cursor = 0;
};

// The text as it stands between a PO string's quotes: \\ \" \n \t escaped,
// a carriage return dropped (the file's lines end in CR LF, LF or nothing).
void AppendPoEscaped(std::string& out, std::string_view text);
