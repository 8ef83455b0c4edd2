// The editor's own XML files (definition tables, valid links, language and
// image lists) read as documents, each reader with the line its log has
// always had for a file that does not parse.
#pragma once

#include <memory>

#include "files/XmlDocument.h"

// Null, with `failure` logged, when the file cannot be read or parsed.
std::unique_ptr<TXmlFileDocument> LoadEditorXml(const char* path, const wchar_t* failure);
// The text is parsed in place; false, with `failure` logged, when it does
// not parse.
bool ParseEditorXml(TXmlDocument& document, char* text, const wchar_t* failure);
