// Translations read back into the project from the PO and CSV files the text
// export writes. Each text entry is written in place (the editor's import
// makes one undo step of it, CmdImportTexts); the results are the number of
// messages or rows written, or -1 when the file is refused before anything
// was written (not UTF-8, no language). The reasons are logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wxString.h"

class TTesObjRef;
class TTessarline;

// Sets the text and/or speech file of the text's entry for the language,
// adding the entry when it has none. Id -1 is warned about; an id of no text
// writes nothing.
void ImportTextEntry(TTessarline& root, int32_t textId, const std::string& text, const std::string& speechFile,
                     bool setText, bool setSpeech, const TTesObjRef& language, int32_t line);

int32_t ImportTextsFromPO(TTessarline& root, const wxString& path, bool setText, bool setSpeech);
int32_t ImportTextsFromCSV(TTessarline& root, const wxString& path, bool setOriginalText,
                           bool setOriginalSpeech, bool setTranslatedText, bool setTranslatedSpeech);
// Picks the reader by the path's extension ("po" or "csv", any case); the
// original-language choices count for CSV only.
int32_t ImportTexts(TTessarline& root, const wxString& path, bool setOriginalText, bool setOriginalSpeech,
                    bool setTranslatedText, bool setTranslatedSpeech);

// A CSV header row without its pairs of apostrophes, then its pairs of double
// quotes, then its byte-order marks.
std::string CleanedCsvHeader(std::string_view line);
// Each quote followed by another character keeps the quote and drops the next.
std::string UnquoteCsvField(const std::string& field, char quote);
// A PO string's content: \\ \" \n \t decoded, every other sequence kept.
std::string DecodePoEscapes(const std::string& text);
