// Object filters in their XML element form, as the definition files hold
// them: any document is read or refused without harm, and a filter read from
// an "ObjFilter" element writes an element that reads back as the same
// text (the element holds wide text: bytes that are no UTF-8 are replaced).
// The UTF-8 reader keeps a lone surrogate as one unit, which the XML writer
// leaves out, so the texts are compared without them.

#include "FuzzInputSupport.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "files/TMemoryBuffer.h"
#include "files/TXMLWriter.h"
#include "files/XmlDocument.h"

#include <cstdlib>
#include <string>

namespace {

std::wstring WithoutSurrogates(const wxString& text) {
    std::wstring kept;
    for (size_t i = 0; i < text.Len(); ++i)
        if (const wchar_t c = text.wc_str()[i]; c < 0xD800 || c > 0xDFFF) kept.push_back(c);
    return kept;
}

void CheckElement(const TXmlNode* node) {
    TTesObjFilter filter;
    if (!filter.ReadXml(node)) return;
    TXMLStringWriter writer;
    filter.WriteXml(writer);
    std::string xml(reinterpret_cast<const char*>(writer.GetOutput().GetData()), writer.GetOutput().GetSize());
    TXmlDocument doc;
    TXmlParseError error;
    TTesObjFilter again;
    if (!ParseXmlText(doc, xml.data(), error) || !again.ReadXml(doc.first_node()) ||
        WithoutSurrogates(again.PathText()) != WithoutSurrogates(filter.PathText()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    SetTessarline(&FuzzRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    TXmlDocument doc;
    TXmlParseError error;
    if (!ParseXmlText(doc, text.data(), error)) return 0;
    for (const TXmlNode* node = doc.first_node(); node; node = node->next_sibling()) {
        CheckElement(node);
        for (const TXmlNode* child = node->first_node(); child; child = child->next_sibling()) CheckElement(child);
    }
    return 0;
}
