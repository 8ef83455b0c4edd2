// Texts as a table for spreadsheet programs: a header row naming the two
// languages by id and name, then one row of seven fields per text.
#pragma once

#include "texts/TextExporter.h"

class TextExporterCSV : public TextExporter {
public:
    std::string GetExtension() const override { return "csv"; }
    void WriteHeader(std::string& file, const TTesObjRef& activeLanguage, const TTesObjRef& translationLanguage,
                     const TTesObjRef& character, bool characterFile) override;
    void WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                    const std::string& activeSpeech, const std::string& translated,
                    const std::string& translatedSpeech) override;
};

// The value in double quotes, quotes doubled, a line feed as "<br/>" (a row
// stays on one line), a carriage return dropped.
void AppendCsvQuoted(std::string& out, const std::string& value);
