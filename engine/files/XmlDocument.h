#pragma once

// Parsing XML text into a rapidxml tree: the in-place parse of the project and
// clipboard readers and the whole-file parse the editor uses for its own
// definition files. A byte-order mark is skipped, and text nested deeper than
// kXmlMaxDepth is refused before the parser sees it (the parser recurses once
// per level).

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <string>

using TXmlDocument = rapidxml::xml_document<char>;
using TXmlNode = rapidxml::xml_node<char>;
using TXmlAttribute = rapidxml::xml_attribute<char>;

constexpr int kXmlMaxDepth = 256;

struct TXmlParseError {
    std::string description;
    long position = 0; // byte offset of the error in the text
};

// Skips a UTF-8 byte-order mark; returns the start of the text proper.
char* SkipByteOrderMark(char* text);

// Parses the zero-terminated text in place (default rapidxml mode) into doc,
// which is cleared first. False with the error filled in when it fails.
// Parses the text in place: names and values stay in it, so the text must
// outlive the tree.
bool ParseXmlText(TXmlDocument& doc, char* text, TXmlParseError& error);

// Whole-file parse: a new document owned by the caller (its text block lives
// with it), or null when the file cannot be opened. A malformed document
// throws its TXmlParseError to the caller.
class TXmlFileDocument : public TXmlDocument {
public:
    std::string text;
};
TXmlFileDocument* LoadXmlDocument(const char* path);
