// Settings texts of components and audio busses are JSON whose strings are
// quoted with "'". Converting by swapping the two quote characters corrupts
// every string that holds one of them; these convert token by token.
#pragma once

#include <string>
#include <string_view>

// Standard JSON from the single-quoted form: strings quoted with "'" or '"'
// become '"'-quoted, with the quote characters inside them escaped as JSON
// needs. The stored form was made by swapping the two quote characters of
// JSON text, so an escaped \' stands for an escaped double quote. The rest is
// copied.
std::string SingleQuotedToJson(std::string_view text);
// The single-quoted form of standard JSON: string quotes become "'", and a
// "'" or '"' inside a string is written as \u0027 or \u0022, which reads back
// the same whichever quote character a reader expects.
std::string JsonToSingleQuoted(const std::string& json);

// Parses settings (single-quoted form) and, when it is an object whose member
// is a string not yet beginning with prefix, puts prefix in front. Gives the
// settings back as compact JSON in the single-quoted form (numbers as they
// were written), also when nothing changed; false (result untouched) when
// settings do not parse or have no such string member.
bool PrefixStringMember(const std::string& settings, const char* member, const char* prefix,
                        std::string& result);
