/*
 * Loads or parses XML and turns a parse failure into a null or false result, with the caller's
 * message in the log.
 */
#include "datalayer/DefinitionDocuments.h"

#include "platform/Log.h"

std::unique_ptr<TXmlFileDocument> LoadEditorXml(const char* path, const wchar_t* failure) {
    std::unique_ptr<TXmlFileDocument> document;
    try {
        document.reset(LoadXmlDocument(path));
    } catch (const TXmlParseError&) {
        document.reset();
    }
    if (!document && GetLogLevel() >= 0) Log(0, L"%s", failure);
    return document;
}

bool ParseEditorXml(TXmlDocument& document, char* text, const wchar_t* failure) {
    TXmlParseError error;
    if (ParseXmlText(document, text, error)) return true;
    if (GetLogLevel() >= 0) Log(0, L"%s", failure);
    return false;
}
