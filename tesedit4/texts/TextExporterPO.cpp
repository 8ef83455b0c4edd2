#include "texts/TextExporterPO.h"

#include "data/schema/GameXmlIds.h"

namespace {

std::string Key(const std::string& text, const std::string& speech) { return text + "#" + speech; }

std::string ActiveKey(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records && language != -1)
        for (const TTextRecord& record : *records)
            if (record.language == language) return Key(record.text.c_str(), record.sound.c_str());
    return Key(std::string(), std::string());
}

// The first id of a group list, whole: "123,12" does not start with 12.
bool StartsGroup(const std::string& list, int32_t id) {
    return list.substr(0, list.find(',')) == std::to_string(id);
}

} // namespace

void AppendPoEscaped(std::string& out, const std::string& text) {
    size_t done = 0;
    for (size_t at = text.find_first_of("\\\"\n\t\r"); at != std::string::npos;
         at = text.find_first_of("\\\"\n\t\r", done)) {
        out.append(text, done, at - done);
        switch (text[at]) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default: // a carriage return is dropped
            break;
        }
        done = at + 1;
    }
    out.append(text, done, std::string::npos);
}

void TextExporterPO::Prepare(const TObjectVector& texts) {
    m_firstIds.clear();
    m_idLists.clear();
    m_firstIds.reserve(texts.size());
    const int32_t language = ObjectIdOf(m_activeLanguage);
    for (const TTesObjRef& text : texts) {
        const std::string key = ActiveKey(text, language);
        const std::string id = std::to_string(ObjectIdOf(text));
        auto [first, added] = m_firstIds.emplace(key, ObjectIdOf(text));
        if (added) continue;
        auto list = m_idLists.find(key);
        if (list != m_idLists.end())
            list->second += "," + id;
        else
            m_idLists.emplace(key, std::to_string(first->second) + "," + id);
        first->second = -1;
    }
}

void TextExporterPO::WriteHeader(std::string& file, const TTesObjRef& activeLanguage,
                                 const TTesObjRef& translationLanguage, const TTesObjRef&, bool) {
    file += "msgid \"\"\n"
            "msgstr \"\"\n"
            "\"Project-Id-Version: \\n\"\n"
            "\"POT-Creation-Date: \\n\"\n"
            "\"PO-Revision-Date: \\n\"\n"
            "\"Last-Translator: \\n\"\n"
            "\"Language-Team: \\n\"\n"
            "\"MIME-Version: 1.0\\n\"\n"
            "\"Content-Type: text/plain; charset=utf-8\\n\"\n"
            "\"Content-Transfer-Encoding: 8bit\\n\"\n\n\n"
            "# ATTENTION! do not modify the comments (lines starting with '#')\n"
            "# because this information is needed for the text import in the Tessarline Editor.\n"
            "# IMPORTANT: use utf-8 encoding when modifying this file.\n"
            "# \n";
    // A comment line ends at a line feed, so one in a name would end it early.
    auto language = [&file](const char* label, const TTesObjRef& object) {
        std::string name = object.GetName().c_str();
        for (char& c : name)
            if (c == '\n' || c == '\r') c = ' ';
        file += std::string("# ") + label + " language: " + name + ", id:" + std::to_string(ObjectIdOf(object)) +
                "\n\n\n";
    };
    language("active", activeLanguage);
    language("translation", translationLanguage);
}

void TextExporterPO::WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                                const std::string& activeSpeech, const std::string& translated,
                                const std::string& translatedSpeech) {
    if (IsOfDisabledPart(text)) return;
    m_key.assign(active).append(1, '#').append(activeSpeech);
    const std::string& key = m_key;
    auto first = m_firstIds.find(key);
    const int32_t firstId = first == m_firstIds.end() ? ObjectIdOf(text) : first->second;
    const bool empty = active.empty() && activeSpeech.empty() && translatedSpeech.empty();
    if (empty && m_speechFilter != kSpeechAllWithEmpty) return;
    if (!empty) {
        if (firstId == -1) {
            const std::string& list = m_idLists[key];
            if (!StartsGroup(list, ObjectIdOf(text))) return;
            file += "#: id:" + list + "\n";
        } else {
            file += "#: id:" + std::to_string(firstId) + "\n";
        }
        if (!activeSpeech.empty() || !translatedSpeech.empty()) {
            file += "#:   original speech file:" + activeSpeech + "\n";
            file += "#: translated speech file:" + translatedSpeech + "\n";
            if (active.empty() && m_speechFilter != kSpeechAllWithEmpty) return;
        }
    }
    file += "msgctxt \"id:" + std::to_string(ObjectIdOf(text)) + ", ";
    AppendPoEscaped(file, GetTextContext(text));
    file += "\"\r\nmsgid \"";
    AppendPoEscaped(file, active);
    file += "\"\nmsgstr \"";
    AppendPoEscaped(file, translated);
    file += "\"\n\n";
}
