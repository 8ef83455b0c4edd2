#include "workspaces/TranslationBatch.h"

#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TextRecordLiteral.h"
#include "lua/ObjectReferences.h"
#include "platform/RapidJson.h"
#include "platform/TConfigFile.h"

#include <charconv>
#include <cstring>
#include <string_view>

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

// One numbered line: a line feed before all but the first, "n. " and the
// wording with each "<br/>" as a line feed. Written in place: a batch is
// built for thousands of texts at once.
void AppendNumberedLine(std::string& out, size_t number, const std::string& wording) {
    constexpr std::string_view kBreak = "<br/>";
    const size_t used = out.size();
    out.resize(used + 24 + wording.size());
    char* at = out.data() + used;
    if (used != 0) *at++ = '\n';
    at = std::to_chars(at, at + 20, number).ptr;
    *at++ = '.';
    *at++ = ' ';
    const char* from = wording.data();
    const char* const end = from + wording.size();
    while (from < end) {
        const char* open = static_cast<const char*>(std::memchr(from, '<', size_t(end - from)));
        if (open == nullptr) open = end;
        std::memcpy(at, from, size_t(open - from));
        at += open - from;
        if (open == end) break;
        const bool isBreak =
            size_t(end - open) >= kBreak.size() && std::memcmp(open, kBreak.data(), kBreak.size()) == 0;
        *at++ = isBreak ? '\n' : '<';
        from = open + (isBreak ? kBreak.size() : 1);
    }
    out.resize(size_t(at - out.data()));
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

TTranslationBatch BuildTranslationBatch(const std::vector<std::string>& wordings, int32_t next) {
    TTranslationBatch batch;
    batch.next = next;
    batch.numbered.reserve(kTranslateBatchBytes + 256);
    batch.positions.reserve(64);
    while (batch.next >= 0 && size_t(batch.next) < wordings.size()) {
        AppendNumberedLine(batch.numbered, batch.positions.size() + 1, wordings[size_t(batch.next)]);
        batch.positions.push_back(batch.next++);
        if (batch.numbered.size() > kTranslateBatchBytes) break;
    }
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
