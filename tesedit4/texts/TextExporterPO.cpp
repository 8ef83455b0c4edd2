/*
 * Writes texts as entries of a gettext PO file and merges those with the same wording and speech
 * file. Prepare has to run first: it stores the texts' ids and links equal texts by position in
 * arrays that the later calls read. WriteHeader puts the language names and ids at the top.
 * WriteEntry then looks up each text's position, leaves it out when an earlier text stands for its
 * group, and otherwise writes the ids, speech files, context, wording and translation.
 */
#include "texts/TextExporterPO.h"

#include "data/schema/GameXmlIds.h"

#include <array>
#include <charconv>
#include <functional>

namespace {

// A text's wording and speech file in the active language, as stored.
struct TPoKey {
    // Views into the text records, not copies, so a key holds only while the records stay
    // unchanged. Prepare keeps its keys in a local vector and stores nothing but ids and
    // positions.
    std::string_view text, speech;
    bool operator==(const TPoKey& other) const { return text == other.text && speech == other.speech; }
};

// A text with no record in the language, or a language id of -1, gives the empty key, so all such
// texts compare equal.
TPoKey ActiveKey(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records && language != -1)
        for (const TTextRecord& record : *records)
            if (record.language == language) return {record.text.c_str(), record.sound.c_str()};
    return {};
}

size_t HashOf(const TPoKey& key) {
    const std::hash<std::string_view> hash;
    return hash(key.text) * 31 + hash(key.speech);
}

// What a byte becomes between a PO string's quotes: 0 itself, kDropped
// nothing, else a backslash and this letter.
constexpr char kDropped = 1;
constexpr std::array<char, 256> kPoEscapes = [] {
    std::array<char, 256> escapes{};
    escapes['\\'] = '\\';
    escapes['"'] = '"';
    escapes['\n'] = 'n';
    escapes['\t'] = 't';
    escapes['\r'] = kDropped;
    return escapes;
}();

void AppendNumber(std::string& out, int32_t number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

} // namespace

// Copies the stretches between special bytes in one go; run marks the start of the stretch not yet
// copied. The input a"b, CR, LF becomes a\"b\n: the CR ends a stretch but adds nothing.
void AppendPoEscaped(std::string& out, std::string_view text) {
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* at = run; at != end; ++at) {
        // The cast matters: where char is signed, a UTF-8 byte from 128 up would be a negative
        // index. Those bytes have entry 0 and pass unchanged.
        const char escape = kPoEscapes[static_cast<unsigned char>(*at)];
        if (escape == 0) continue;
        out.append(run, at);
        if (escape != kDropped) {
            out += '\\';
            out += escape;
        }
        run = at + 1;
    }
    out.append(run, end);
}

// Texts are grouped by an open-addressing table of positions over views of
// the stored wordings: no key string and no node per text.
void TextExporterPO::Prepare(const TObjectVector& texts) {
    const size_t count = texts.size();
    m_ids.assign(count, -1);
    m_first.assign(count, -1);
    m_next.assign(count, -1);
    m_cursor = 0;
    std::vector<TPoKey> keys(count);
    std::vector<int32_t> last(count, -1);
    // A power of two lets the mask replace a division, and at least twice as many slots as texts
    // leaves free ones, without which the probing below might not end. 20 texts give 64 slots.
    size_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    std::vector<int32_t> table(slots, -1);
    const int32_t language = ObjectIdOf(m_activeLanguage);
    for (size_t at = 0; at < count; ++at) {
        const auto position = static_cast<int32_t>(at);
        m_ids[at] = ObjectIdOf(texts[at]);
        keys[at] = ActiveKey(texts[at], language);
        size_t slot = HashOf(keys[at]) & (slots - 1);
        while (table[slot] != -1 && !(keys[size_t(table[slot])] == keys[at]))
            slot = (slot + 1) & (slots - 1);
        // Equal texts at positions 0, 3 and 5 all get first 0, with next 0 to 3, 3 to 5 and 5 to
        // -1. last is kept up to date just at the group's first position.
        if (table[slot] == -1) {
            table[slot] = position;
            m_first[at] = last[at] = position;
            continue;
        }
        const int32_t first = table[slot];
        m_first[at] = first;
        m_next[size_t(last[size_t(first)])] = position;
        last[size_t(first)] = position;
    }
}

// Every file takes its texts in the prepared order, so the search goes on
// from the last one found and a file costs one pass over the list.
int32_t TextExporterPO::PositionOf(int32_t id) {
    // The cursor stays on the text found. For an unknown id it goes once round the list and ends
    // where it began.
    const size_t count = m_ids.size();
    for (size_t step = 0; step < count; ++step, m_cursor = m_cursor + 1 < count ? m_cursor + 1 : 0)
        if (m_ids[m_cursor] == id) return static_cast<int32_t>(m_cursor);
    return -1;
}

void TextExporterPO::AppendGroupIds(std::string& file, int32_t first) const {
    for (int32_t at = first; at != -1; at = m_next[size_t(at)]) {
        if (at != first) file += ',';
        AppendNumber(file, m_ids[size_t(at)]);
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
    // A translation alone does not make a text count as filled. Empty texts, when wanted, go round
    // the grouping below; as they share a key, one entry would otherwise stand for them all.
    const bool empty = active.empty() && activeSpeech.empty() && translatedSpeech.empty();
    if (empty && m_speechFilter != kSpeechAllWithEmpty) return;
    const int32_t id = ObjectIdOf(text);
    if (!empty) {
        // A shared wording is written once, at the first text that has it.
        const int32_t at = PositionOf(id);
        // A text that is not in the prepared list has position -1 and is written on its own.
        const bool shared = at >= 0 && (m_first[size_t(at)] != at || m_next[size_t(at)] != -1);
        if (shared && m_first[size_t(at)] != at) return;
        file += "#: id:";
        if (shared)
            AppendGroupIds(file, at);
        else
            AppendNumber(file, id);
        file += '\n';
        if (!activeSpeech.empty() || !translatedSpeech.empty()) {
            file.append("#:   original speech file:").append(activeSpeech).append(1, '\n');
            file.append("#: translated speech file:").append(translatedSpeech).append(1, '\n');
            if (active.empty() && m_speechFilter != kSpeechAllWithEmpty) return;
        }
    }
    // Gettext tells entries apart by context and msgid together, so the id here keeps equal
    // wordings with different speech files separate.
    file += "msgctxt \"id:";
    AppendNumber(file, id);
    file += ", ";
    AppendPoEscaped(file, GetTextContext(text));
    file += "\"\r\nmsgid \"";
    AppendPoEscaped(file, active);
    file += "\"\nmsgstr \"";
    AppendPoEscaped(file, translated);
    file += "\"\n\n";
}
