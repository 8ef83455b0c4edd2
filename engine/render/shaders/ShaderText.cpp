#include "render/shaders/ShaderText.h"

#include "files/Base64.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <zlib.h>

#include <algorithm>

namespace {

const char kPlainMagic[] = "KSBIN\n";
const char kCompressedMagic[] = "KSCBIN";
constexpr size_t kMagicLength = 6;

// A forward-only reader over one byte string; every read stays inside it.
class FieldReader {
public:
    FieldReader(const std::string& text, size_t pos = 0) : m_text(text), m_pos(pos) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    // The bytes up to the next ';' (or the end); the ';' is consumed.
    std::string Field() {
        const size_t end = std::min(m_text.find(';', m_pos), m_text.size());
        std::string field = m_text.substr(m_pos, end - m_pos);
        m_pos = std::min(end + 1, m_text.size());
        return field;
    }

    // A field read as an optional '-' and digits. 32-bit wrap-around keeps an
    // absurd length defined; it then reads as some number, often negative,
    // which the callers treat as the end.
    int32_t Number() {
        const std::string field = Field();
        size_t i = 0;
        const bool negative = !field.empty() && field[0] == '-';
        if (negative) i = 1;
        uint32_t value = 0;
        for (; i < field.size(); ++i)
            value = value * 10u + uint32_t(uint8_t(field[i]) - uint8_t('0'));
        return int32_t(negative ? 0u - value : value);
    }

    // The next length bytes, or what remains when the text is shorter.
    std::string Take(int32_t length) {
        const size_t count = std::min(size_t(length), m_text.size() - std::min(m_pos, m_text.size()));
        std::string bytes = m_text.substr(std::min(m_pos, m_text.size()), count);
        m_pos += count;
        return bytes;
    }

    void Skip(int32_t length) { m_pos = std::min(m_text.size(), m_pos + size_t(length)); }

private:
    const std::string& m_text;
    size_t m_pos;
};

void LogShaderError(const wchar_t* format, const std::string& a, const std::string& b = std::string()) {
    if (GetLogLevel() < 0) return;
    Log(0, format, wxString::FromStdString(a).wc_str(), wxString::FromStdString(b).wc_str());
}

void ParseInputs(const std::string& part, std::vector<ShaderInput>& inputs) {
    FieldReader reader(part);
    for (std::string name = reader.Field(); !name.empty(); name = reader.Field()) {
        ShaderInput input;
        input.name = std::move(name);
        input.components = reader.Number();
        input.componentBytes = reader.Number();
        input.semantic = reader.Field();
        inputs.push_back(std::move(input));
    }
}

void ParseConstants(const std::string& section, ShaderStageLayout& layout) {
    FieldReader reader(section);
    while (!reader.AtEnd()) {
        ShaderConstant constant;
        constant.name = reader.Field();
        if (constant.name == "#size") {
            layout.constantsSize = reader.Number();
            return;
        }
        constant.offset = reader.Number();
        // Names never begin with a digit, so a digit here is a components field.
        if (reader.Peek() >= '0' && reader.Peek() <= '9') constant.components = reader.Number();
        layout.constants.push_back(std::move(constant));
    }
}

void ParseMeta(const std::string& meta, ShaderStageLayout& layout) {
    const size_t hash = meta.find('#');
    ParseInputs(meta.substr(0, hash), layout.inputs);
    if (hash != std::string::npos && hash + 1 < meta.size()) ParseConstants(meta.substr(hash + 1), layout);
}

} // namespace

bool ReadShaderBinary(const std::string& text, const std::string& name, const std::string& language,
                      const std::string& stage, ShaderStageLayout& layout) {
    layout = ShaderStageLayout();
    if (text.size() <= kMagicLength) {
        LogShaderError(L"Shader Binary doesnt exist %s", name);
        return false;
    }
    if (text.compare(0, kMagicLength, kPlainMagic) != 0) {
        LogShaderError(L"Shader Binary incompatible %s", name);
        return false;
    }
    FieldReader reader(text, kMagicLength);
    while (!reader.AtEnd()) {
        const std::string entryLanguage = reader.Field();
        const std::string entryStage = reader.Field();
        const int32_t metaLength = reader.Number();
        // A negative length cannot be skipped forward: the rest is unreadable.
        if (metaLength < 0) break;
        if (entryLanguage == language && entryStage == stage) {
            const std::string meta = reader.Take(metaLength);
            const int32_t codeLength = reader.Number();
            if (codeLength < 0) break;
            ParseMeta(meta, layout);
            layout.code = reader.Take(codeLength);
            return true;
        }
        reader.Skip(metaLength);
        const int32_t codeLength = reader.Number();
        if (codeLength < 0) break;
        reader.Skip(codeLength);
    }
    layout = ShaderStageLayout();
    LogShaderError(L"Shader Binary doesnt contain %s %s", language, name);
    return false;
}

std::string DecodeShaderText(const std::string& text) {
    if (text.find(kCompressedMagic) == std::string::npos) return std::string();
    const std::string block = Base64Decode(text.size() > kMagicLength ? text.substr(kMagicLength) : "");
    // The declared size is checked against a cap before anything is allocated,
    // and the answer is as long as what really inflated.
    uint32_t declared = 0;
    if (block.size() >= 4)
        for (int i = 3; i >= 0; --i)
            declared = declared << 8 | uint8_t(block[size_t(i)]);
    std::string plain;
    int result = Z_DATA_ERROR;
    uLongf produced = declared;
    if (block.size() >= 4 && declared <= kMaxShaderTextSize) {
        plain.resize(std::max<uint32_t>(declared, 1));
        result = uncompress(reinterpret_cast<Bytef*>(plain.data()), &produced,
                            reinterpret_cast<const Bytef*>(block.data() + 4), uLong(block.size() - 4));
    }
    if (result != Z_OK) {
        if (GetLogLevel() >= 0) Log(0, L"decompressing shader failed");
        return std::string();
    }
    plain.resize(produced);
    return plain;
}
