#pragma once

// One line of the recording back end's log: the call's name and its
// arguments, numbers in %g form.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

class RecordingNumber {
public:
    RecordingNumber(double value) : m_value(value) {}
    RecordingNumber(int32_t value) : m_value(double(value)) {}
    RecordingNumber(int64_t value) : m_value(double(value)) {}
    RecordingNumber(float value) : m_value(double(value)) {}
    double Get() const { return m_value; }

private:
    double m_value;
};

inline std::string RecordingLine(const std::string& name, std::initializer_list<RecordingNumber> numbers) {
    std::string line = name;
    char text[32];
    for (const RecordingNumber& number : numbers) {
        std::snprintf(text, sizeof(text), " %g", number.Get());
        line += text;
    }
    return line;
}
