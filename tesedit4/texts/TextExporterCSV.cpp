/*
 * Writes one quoted table row per text, in the column order that the header row announces.
 * WriteHeader and WriteEntry keep that order separately, so a column added to one must be added to
 * the other. Both put m_separator between fields, which Export sets before any file is begun.
 */
#include "texts/TextExporterCSV.h"

void AppendCsvQuoted(std::string& out, const std::string& value) {
    out += '"';
    for (char c : value) {
        // The value say "hi" comes out as "say ""hi""". Dropping the carriage return makes a
        // Windows line end yield one break, not two.
        if (c == '"')
            out += "\"\"";
        else if (c == '\n')
            out += "<br/>";
        else if (c != '\r')
            out += c;
    }
    out += '"';
}

void TextExporterCSV::WriteHeader(std::string& file, const TTesObjRef& activeLanguage,
                                  const TTesObjRef& translationLanguage, const TTesObjRef&, bool) {
    const std::string active = activeLanguage.GetName().c_str();
    const std::string translation = translationLanguage.GetName().c_str();
    const std::string& s = m_separator;
    // The UTF-8 byte order mark tells spreadsheet programs the encoding; it only works as the very
    // first bytes.
    file += "\xEF\xBB\xBF";
    // A language that is not set appears here with the id -1.
    file += "\"Id (original language:" + std::to_string(ObjectIdOf(activeLanguage)) +
            ", translation language:" + std::to_string(ObjectIdOf(translationLanguage)) + ")\"" + s;
    file += "\"Context\"" + s;
    file += "\"Original text (" + active + ")\"" + s;
    file += "\"Original speech file (" + active + ")\"" + s;
    file += "\"Translated text (" + translation + ")\"" + s;
    file += "\"Translated speech file (" + translation + ")\"" + s;
    file += "\"Comments\"\n";
}

void TextExporterCSV::WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                                 const std::string& activeSpeech, const std::string& translated,
                                 const std::string& translatedSpeech) {
    if (IsOfDisabledPart(text)) return;
    const bool empty = active.empty() && activeSpeech.empty() && translatedSpeech.empty();
    if (empty && m_speechFilter != kSpeechAllWithEmpty) return;
    file += std::to_string(ObjectIdOf(text)) + m_separator;
    const std::string context = GetTextContext(text);
    // Each of the five values is followed by a separator, so after the id and these the row ends
    // in an empty seventh field, the comments column.
    for (const std::string* value : {&context, &active, &activeSpeech, &translated, &translatedSpeech}) {
        AppendCsvQuoted(file, *value);
        file += m_separator;
    }
    file += '\n';
}
