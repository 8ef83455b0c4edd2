#include "orlin/frontend/OrlinInputStream.h"

#include "orlin/frontend/CharStandIns.h"

#include "platform/Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char32_t ScalarOrReplacement(int32_t code) {
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < 0 || code > 0x10FFFF || surrogate ? kReplacement : static_cast<char32_t>(code);
}

} // namespace

OrlinInputStream::OrlinInputStream(std::string_view utf8) {
    const size_t nul = utf8.find('\0');
    endsAtNul = nul != std::string_view::npos;
    utf8 = utf8.substr(0, nul);
    // No more characters than bytes; written in place, since a push_back
    // of a string ends it anew for every character.
    _data.resize(utf8.size());
    char32_t* out = _data.data();
    const char* pos = utf8.data();
    const char* end = pos + utf8.size();
    while (pos < end) {
        const auto lead = static_cast<unsigned char>(*pos++);
        *out++ = lead < 0x80 ? lead : ScalarOrReplacement(DecodeUtf8Char(lead, pos, end));
    }
    _data.resize(static_cast<size_t>(out - _data.data()));
}

size_t OrlinInputStream::LA(ssize_t i) {
    // The lexer asks for the next character twice for each it reads: that
    // one is read here, the rest as the runtime reads them.
    size_t c = 0;
    if (i == 1) c = p < _data.size() ? _data[p] : antlr4::IntStream::EOF;
    else c = antlr4::ANTLRInputStream::LA(i);
    return standIns != nullptr ? standIns->For(c) : c;
}
