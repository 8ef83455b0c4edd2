#pragma once

// The fields of a debugger link payload as a test reads them back.

#include <string>
#include <utility>

namespace debugtest {

// Reads the counted and plain fields of a payload in order.
class PayloadReader {
public:
    explicit PayloadReader(std::string text) : m_text(std::move(text)) {}
    bool AtEnd() const { return m_at >= m_text.size(); }
    std::string Field() {
        const size_t end = m_text.find(';', m_at);
        if (end == std::string::npos) {
            m_at = m_text.size();
            return std::string();
        }
        std::string field = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        return field;
    }
    long long Int() { return std::stoll(Field()); }
    double Float() { return std::stod(Field()); }
    std::string Counted() {
        const size_t length = static_cast<size_t>(Int());
        std::string text = m_text.substr(m_at, length);
        m_at += length + 1; // the bytes and their ";"
        return text;
    }

private:
    std::string m_text;
    size_t m_at = 0;
};

} // namespace debugtest
