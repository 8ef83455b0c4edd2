// Texts as HTML pages for proof-reading and recording: a table of the active
// language's texts with their speech files and a column that flags malformed
// markup tags, and an index page that links the pages of one export.
#pragma once

#include "texts/TextExporter.h"

class TextExporterHtml : public TextExporter {
public:
    std::string GetExtension() const override { return "html"; }
    void WriteIndex(TTessarline& root, const wxString& basePath) override;
    void WriteHeader(std::string& file, const TTesObjRef& activeLanguage, const TTesObjRef& translationLanguage,
                     const TTesObjRef& character, bool characterFile) override;
    void WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                    const std::string& activeSpeech, const std::string& translated,
                    const std::string& translatedSpeech) override;
    void WriteFooter(std::string& file) override;

private:
    std::string FilterCaption() const;
};

// & < > " as entities, a carriage return dropped, line feeds kept.
void AppendHtmlEscaped(std::string& out, const std::string& text);
// True when the text's pause (<p…>) and voice (<v=…>, <vs=…>) tags are well
// formed; other tags are not checked.
bool HasWellFormedTags(const std::string& text);
