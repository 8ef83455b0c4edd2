#include "workspaces/TranslationBatch.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TextRecordLiteral.h"
#include "lua/ObjectReferences.h"
#include "platform/JsonParse.h"
#include "platform/TConfigFile.h"

#include <bit>
#include <cstring>
#include <emmintrin.h>
#include <numeric>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

constexpr double kTranslateTemperature = 0.4;
constexpr const char* kChatCompletionsPath = "/v1/chat/completions";

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Setting(const TConfigFile* settings, const wchar_t* key, const char* fallback) {
    wxString value;
    if (settings == nullptr || !settings->GetString(key, value)) return fallback;
    return value.ToUtf8();
}

// The message content of the first choice, when the reply has one.
bool FirstChoiceContent(const rapidjson::Document& reply, std::string& content) {
    if (!reply.IsObject()) return false;
    const auto choices = reply.FindMember("choices");
    if (choices == reply.MemberEnd() || !choices->value.IsArray() || choices->value.Empty()) return false;
    const rapidjson::Value& first = choices->value[0];
    if (!first.IsObject()) return false;
    const auto message = first.FindMember("message");
    if (message == first.MemberEnd() || !message->value.IsObject()) return false;
    const auto text = message->value.FindMember("content");
    if (text == message->value.MemberEnd() || !text->value.IsString()) return false;
    content.assign(text->value.GetString(), text->value.GetStringLength());
    return true;
}

// The most a numbered line adds besides its wording: the line feed, the
// number and ". ", and the sixteen bytes a store may run past what it keeps.
constexpr size_t kLineHeadBytes = 40;
constexpr size_t kChunk = 16;

// One bit for each byte of the chunk that is '<'.
uint32_t BracketMarks(__m128i chunk) {
    return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('<'))));
}

// Copies the `left` bytes (one word or more, fewer than two) as the word
// that begins them and the word that ends them, each stored where it
// belongs, so that nothing is read past them; stops at the first '<' as
// CopyUpToBracket does.
template <typename Word>
std::pair<const char*, char*> CopyShortUpToBracket(const char* from, size_t left, char* at) {
    constexpr size_t kWord = sizeof(Word);
    Word first = 0, last = 0;
    std::memcpy(&first, from, kWord);
    std::memcpy(&last, from + left - kWord, kWord);
    std::memcpy(at, &first, kWord);
    std::memcpy(at + left - kWord, &last, kWord);
    // The first word's bytes give the low bits, the last word's bits 8 on.
    const uint32_t found = BracketMarks(_mm_set_epi64x(int64_t(last), int64_t(first)));
    size_t kept = left;
    if ((found & ((1u << kWord) - 1)) != 0)
        kept = size_t(std::countr_zero(found));
    else if (found != 0)
        kept = left - kWord + size_t(std::countr_zero(found >> 8));
    return {from + kept, at + kept};
}

// Copies the wording to `at` up to its first '<' (or its end) sixteen bytes
// at a time; the ends of the source and of the copy there. A chunk's store
// runs up to fifteen bytes past what it keeps, which the line's room holds;
// no load passes the wording's end.
std::pair<const char*, char*> CopyUpToBracket(const char* from, const char* end, char* at) {
    while (size_t(end - from) >= kChunk) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), chunk);
        if (const uint32_t found = BracketMarks(chunk)) {
            const size_t kept = size_t(std::countr_zero(found));
            return {from + kept, at + kept};
        }
        from += kChunk;
        at += kChunk;
    }
    const size_t left = size_t(end - from);
    if (left >= 8) return CopyShortUpToBracket<uint64_t>(from, left, at);
    if (left >= 4) return CopyShortUpToBracket<uint32_t>(from, left, at);
    while (from < end && *from != '<')
        *at++ = *from++;
    return {from, at};
}

// The head of each numbered line, a line feed, the number and ". ", kept
// as text and counted up in place from one.
class LineHead {
public:
    // Stores sixteen bytes, of which the end returned keeps the head (the
    // first line's without its line feed).
    char* Write(char* at, bool first) const {
        std::memcpy(at, text + size_t(first), kChunk);
        return at + size - size_t(first);
    }
    void CountUp() {
        size_t digit = size - 3;
        while (digit > 0 && text[digit] == '9')
            text[digit--] = '0';
        if (digit > 0) {
            ++text[digit];
            return;
        }
        // All nines: a one before as many zeros, one digit longer.
        text[1] = '1';
        text[size - 2] = '0';
        text[size - 1] = '.';
        text[size] = ' ';
        ++size;
    }

private:
    char text[2 * kChunk] = "\n1. ";
    size_t size = 4;
};

// One numbered line written at `at`, which has room for its wording and
// kLineHeadBytes: the head and the wording with each "<br/>" as a line
// feed; the head counts up for the next line before the wording is copied,
// which gives its stores time to land before the next line reads it back
// in one load. The end of what it wrote.
char* WriteNumberedLine(char* at, bool first, LineHead& head, const std::string& wording) {
    constexpr std::string_view kBreak = "<br/>";
    at = head.Write(at, first);
    head.CountUp();
    const char* from = wording.data();
    const char* const end = from + wording.size();
    for (;;) {
        std::tie(from, at) = CopyUpToBracket(from, end, at);
        if (from == end) return at;
        const bool isBreak =
            size_t(end - from) >= kBreak.size() && std::memcmp(from, kBreak.data(), kBreak.size()) == 0;
        *at++ = isBreak ? '\n' : '<';
        from += isBreak ? kBreak.size() : 1;
    }
}

// A text without an entry for the language gains it in the same command
// that writes it: the whole list with the entry appended, one undo step.
TEditCommand WholeListCommand(const TTesObjRef& text, const TTextRecord& added) {
    TRecordList records;
    text.GetRecordList(xn::TextTextLanguages, records);
    records.push_back(added);
    return TEditCommand::SetValue(text, xn::TextTextLanguages,
                                  TCommandValue::ListOf(records, TCommandValue::Record));
}

} // namespace

const char* const kDefaultTranslateModel = "gpt-4.1";
const char* const kDefaultTranslatePrompt =
    "Translate the following text from %s to %s, reply only with the result and keep the number:\\n%s";
const char* const kDefaultTranslateEndpoint = "https://api.openai.com";

TTranslateSettings ReadTranslateSettings(const TConfigFile* settings) {
    TTranslateSettings read;
    read.key = Setting(settings, L"Translate/Key", "");
    read.model = Setting(settings, L"Translate/Model", kDefaultTranslateModel);
    read.prompt = PromptFromStored(Setting(settings, L"Translate/Prompt", kDefaultTranslatePrompt));
    read.endpoint = Setting(settings, L"Translate/Endpoint", kDefaultTranslateEndpoint);
    return read;
}

std::string PromptFromStored(const std::string& stored) {
    return ReplacedAll(stored, "\\n", "\n");
}
std::string PromptToStored(const std::string& prompt) {
    return ReplacedAll(prompt, "\n", "\\n");
}

std::string TranslateUrl(const std::string& endpoint) {
    std::string base = endpoint;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kChatCompletionsPath;
}

// The text is sized once for a whole batch and written through a pointer;
// it grows only for a wording longer than the room left, and is cut to what
// was written at the end. The positions follow on from next.
TTranslationBatch BuildTranslationBatch(const std::vector<std::string>& wordings, int32_t next) {
    TTranslationBatch batch;
    batch.next = next;
    if (next < 0 || size_t(next) >= wordings.size()) return batch;
    std::string& text = batch.numbered;
    text.resize(kTranslateBatchBytes + 256);
    // Held apart from the string and the list: stores through a char
    // pointer would make the compiler read them back after every line.
    char* data = text.data();
    size_t room = text.size();
    LineHead head;
    size_t used = 0;
    const std::string* const first = wordings.data();
    const std::string* const end = first + wordings.size();
    const std::string* wording = first + next;
    while (wording != end) {
        const size_t most = used + kLineHeadBytes + wording->size();
        if (most > room) {
            text.resize(most);
            data = text.data();
            room = most;
        }
        used = size_t(WriteNumberedLine(data + used, used == 0, head, *wording++) - data);
        if (used > kTranslateBatchBytes) break;
    }
    text.resize(used);
    batch.next = int32_t(wording - first);
    batch.positions.resize(size_t(batch.next - next));
    std::iota(batch.positions.begin(), batch.positions.end(), next);
    return batch;
}

std::string TextWording(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    if (!text.IsEmpty()) text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records != nullptr)
        for (const TTextRecord& record : *records)
            if (record.language == language) return record.text.c_str();
    return std::string();
}

std::string FillTranslationPrompt(const std::string& prompt, const std::string& from, const std::string& to,
                                  const std::string& numbered) {
    const std::string* values[] = {&from, &to, &numbered};
    size_t filled = 0;
    std::string content;
    for (size_t i = 0; i < prompt.size(); ++i) {
        const bool percent = prompt[i] == '%' && i + 1 < prompt.size();
        if (percent && prompt[i + 1] == '%') {
            content += '%';
            ++i;
        } else if (percent && prompt[i + 1] == 's' && filled < 3) {
            content += *values[filled++];
            ++i;
        } else {
            content += prompt[i];
        }
    }
    return content;
}

std::string TranslationRequestBody(const std::string& model, const std::string& content) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("model");
    writer.String(model.c_str(), rapidjson::SizeType(model.size()));
    writer.Key("temperature");
    writer.Double(kTranslateTemperature);
    writer.Key("messages");
    writer.StartArray();
    writer.StartObject();
    writer.Key("role");
    writer.String("user");
    writer.Key("content");
    writer.String(content.c_str(), rapidjson::SizeType(content.size()));
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string BearerHeader(const std::string& key) {
    return "Authorization: Bearer " + key;
}

std::vector<std::string> SplitNumberedResults(const std::string& content) {
    std::vector<std::string> results;
    size_t expected = 1;
    size_t start = 0;
    for (;;) {
        const size_t end = content.find('\n', start);
        const std::string line =
            content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string key = std::to_string(expected) + ".";
        if (line.find(key) != std::string::npos) {
            results.push_back(line.substr(std::min(key.size(), line.size())));
            ++expected;
        } else if (!results.empty()) {
            results.back() += '\n';
            results.back() += line;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return results;
}

TTranslationReply ParseTranslationReply(const std::string& body, size_t expected) {
    TTranslationReply reply;
    rapidjson::Document document;
    if (!ParseJson(document, body).Ok()) return reply;
    if (!FirstChoiceContent(document, reply.content)) {
        reply.state = TTranslationReplyState::NoContent;
        return reply;
    }
    reply.results = SplitNumberedResults(reply.content);
    reply.state =
        reply.results.size() == expected ? TTranslationReplyState::Ok : TTranslationReplyState::CountMismatch;
    return reply;
}

std::string TranslationEntryText(const std::string& result) {
    const char* const blanks = " \t\r\n";
    const size_t first = result.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    const size_t last = result.find_last_not_of(blanks);
    return ReplacedAll(result.substr(first, last - first + 1), "\n", "<br/>");
}

int32_t LanguageObjectId(const TTesObjRef& language) {
    return language.IsEmpty() ? -1 : language.GetRef().objectId;
}

int32_t FindLanguageEntryIndex(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    if (!text.IsEmpty()) text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records == nullptr) return -1;
    for (size_t i = 0; i < records->size(); ++i)
        if ((*records)[i].language == language) return int32_t(i);
    return -1;
}

TEditCommand TranslationCommand(const TTesObjRef& text, const TTextRecord& entry, int32_t index,
                                const std::string& wording) {
    TTextRecord copy = entry;
    copy.text = TUtf8String::FromCStr(wording.c_str());
    if (index < 0) return WholeListCommand(text, copy);
    return TEditCommand::SetElement(text, xn::TextTextLanguages, TCommandValue::Record(copy), index);
}
