#pragma once

// The pieces of a machine translation that need no transfer: the settings
// with their defaults, the numbered text of one batch, the prompt filled
// with it, the request body, the reading of the reply's numbered lines and
// the command that writes one translation. UI thread only.

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "platform/wxString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TConfigFile;

extern const char* const kDefaultTranslateModel;
extern const char* const kDefaultTranslatePrompt;
extern const char* const kDefaultTranslateEndpoint;
// A batch closes once its numbered text is longer than this.
constexpr size_t kTranslateBatchBytes = 3000;

struct TTranslateSettings {
    std::string key;
    std::string model;
    // With its stored backslash-n pairs turned into line feeds.
    std::string prompt;
    // The service's address; "/v1/chat/completions" follows it.
    std::string endpoint;
};

// Each absent key gives its default; a present one counts, even empty.
TTranslateSettings ReadTranslateSettings(const TConfigFile* settings);
std::string PromptFromStored(const std::string& stored);
std::string PromptToStored(const std::string& prompt);
std::string TranslateUrl(const std::string& endpoint);

struct TTranslationBatch {
    // Positions in the list of texts, item 1 first.
    std::vector<int32_t> positions;
    std::string numbered;
    // The first position not in this batch.
    int32_t next = 0;
};

// From next on: "1. " and the first wording (its "<br/>" as line feeds),
// joined by line feeds, until the text passes the limit; the text that
// crosses it is the batch's last.
TTranslationBatch BuildTranslationBatch(const std::vector<std::string>& wordings, int32_t next);
// The wording of the text in the language, read without adding an entry:
// empty for a text without one, or an empty handle.
std::string TextWording(const TTesObjRef& text, int32_t language);

// The prompt's first three "%s" get the values in turn and "%%" gives "%";
// every other character, and any further "%s", stays as it is.
std::string FillTranslationPrompt(const std::string& prompt, const std::string& from, const std::string& to,
                                  const std::string& numbered);
// Compact JSON: model, temperature 0.4, one user message.
std::string TranslationRequestBody(const std::string& model, const std::string& content);
std::string BearerHeader(const std::string& key);

enum class TTranslationReplyState { Ok, ParseError, NoContent, CountMismatch };

struct TTranslationReply {
    TTranslationReplyState state = TTranslationReplyState::ParseError;
    std::string content;
    std::vector<std::string> results;
};

// The content of the first choice's message, split into the results of
// the expected count (lines holding "n." start result n; others continue
// the last one).
TTranslationReply ParseTranslationReply(const std::string& body, size_t expected);
std::vector<std::string> SplitNumberedResults(const std::string& content);
// Trimmed of blanks, tabs, CR and LF at both ends; inner line feeds "<br/>".
std::string TranslationEntryText(const std::string& result);

// The setValue command that writes the text's entry at index with the new
// wording, its speech file and language unchanged; without an entry (index
// -1) the command appends it.
TEditCommand TranslationCommand(const TTesObjRef& text, const TTextRecord& entry, int32_t index,
                                const std::string& wording);
// The language's object id, -1 for an empty handle.
int32_t LanguageObjectId(const TTesObjRef& language);
// Position of the language's entry in the text's list, -1 without one.
int32_t FindLanguageEntryIndex(const TTesObjRef& text, int32_t language);
