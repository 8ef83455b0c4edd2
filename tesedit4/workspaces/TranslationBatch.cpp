#include "workspaces/TranslationBatch.h"

#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TextRecordLiteral.h"
#include "lua/ObjectReferences.h"
#include "platform/RapidJson.h"
#include "platform/TConfigFile.h"

#include <bit>
#include <charconv>
#include <cstring>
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
// number and ". ".
constexpr size_t kLineHeadBytes = 24;

constexpr uint64_t kOnes = 0x0101010101010101u;

// The high bit of each byte of the chunk that is '<' (and maybe of bytes
// above such a byte: only the lowest mark counts).
uint64_t BracketMarks(uint64_t chunk) {
    const uint64_t marked = chunk ^ (kOnes * uint64_t('<'));
    return (marked - kOnes) & ~marked & (kOnes << 7);
}

// Copies the wording to `at` up to its first '<' (or its end) eight bytes
// at a time; the ends of the source and of the copy there. A chunk's store
// runs up to seven bytes past what it keeps, which the line's room holds.
// The last few bytes go as the eight that end the source, stored over the
// copy's own last bytes, when this copy already holds those.
std::pair<const char*, char*> CopyUpToBracket(const char* from, const char* end, char* at) {
    const char* const start = from;
    while (end - from >= 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, from, 8);
        std::memcpy(at, &chunk, 8);
        if (const uint64_t found = BracketMarks(chunk)) {
            const size_t kept = size_t(std::countr_zero(found) / 8);
            return {from + kept, at + kept};
        }
        from += 8;
        at += 8;
    }
    const size_t left = size_t(end - from);
    if (left == 0) return {from, at};
    const size_t back = 8 - left;
    if (size_t(from - start) < back) {
        while (from < end && *from != '<')
            *at++ = *from++;
        return {from, at};
    }
    uint64_t chunk = 0;
    std::memcpy(&chunk, end - 8, 8);
    std::memcpy(at - back, &chunk, 8);
    const uint64_t found = BracketMarks(chunk) >> (8 * back);
    const size_t kept = found != 0 ? size_t(std::countr_zero(found) / 8) : left;
    return {from + kept, at + kept};
}

// One numbered line written at `at`, which has room for its wording and
// kLineHeadBytes: a line feed unless it is the first, "n. " and the wording
// with each "<br/>" as a line feed. The end of what it wrote.
char* WriteNumberedLine(char* at, bool first, size_t number, const std::string& wording) {
    constexpr std::string_view kBreak = "<br/>";
    if (!first) *at++ = '\n';
    at = std::to_chars(at, at + 20, number).ptr;
    *at++ = '.';
    *at++ = ' ';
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
wxString WholeListCommand(const TTesObjRef& text, const TTextRecord& added) {
    wxString list = L"{";
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records != nullptr)
        for (const TTextRecord& record : *records)
            list += FormatTextRecord(record) + L",";
    list += FormatTextRecord(added) + L"}";
    return L"setValue(VTextTextLanguages," + list + L",'" + ObjectIdText(text) + L"')";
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
// was written at the end.
TTranslationBatch BuildTranslationBatch(const std::vector<std::string>& wordings, int32_t next) {
    TTranslationBatch batch;
    batch.next = next;
    if (next < 0 || size_t(next) >= wordings.size()) return batch;
    std::string& text = batch.numbered;
    text.resize(kTranslateBatchBytes + 256);
    batch.positions.reserve(64);
    size_t used = 0;
    while (size_t(batch.next) < wordings.size()) {
        const std::string& wording = wordings[size_t(batch.next)];
        const size_t most = used + kLineHeadBytes + wording.size();
        if (most > text.size()) text.resize(most);
        used = size_t(WriteNumberedLine(text.data() + used, used == 0, batch.positions.size() + 1, wording) -
                      text.data());
        batch.positions.push_back(batch.next++);
        if (used > kTranslateBatchBytes) break;
    }
    text.resize(used);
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
    document.Parse(body.c_str(), body.size());
    if (document.HasParseError()) return reply;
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

wxString TranslationCommand(const TTesObjRef& text, const TTextRecord& entry, int32_t index,
                            const std::string& wording) {
    TTextRecord copy = entry;
    copy.text = TUtf8String::FromCStr(wording.c_str());
    if (index < 0) return WholeListCommand(text, copy);
    return wxString::Format(L"setValue(VTextTextLanguages,%ls,'%ls',{flags=1,index=%d})",
                            FormatTextRecord(copy).wc_str(), ObjectIdText(text).wc_str(), index);
}
