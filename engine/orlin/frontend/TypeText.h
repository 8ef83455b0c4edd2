#pragma once

// Type texts as the blocks editor stores them ("Map<string, int[]>",
// "Print(string, ref int)", "int, string[]"), read by recursive descent over
// the lexer's tokens. The three type rules of the grammar (typeEof,
// typeList, types) need one token of lookahead; the generated parser's
// adaptive prediction looked much further at every type and made a 2 KB
// signature cost a third of a second. A text that does not fit its rule
// gives false: the caller then parses it with the generated parser, whose
// error recovery gives the partial type and the messages. The types are
// those the tree creator builds from the same text; the types the tree
// creator builds go through the same two forms below.

#include "orlin/analysis/bpType.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// typeEof: one type.
bool ReadTypeText(std::string_view text, bpType& type);
// typeList: a function-pointer type, Name<T,...>(A, B), its name
// "Name<T,...>" and its arguments the parameter types.
bool ReadSignatureText(std::string_view text, bpType& type);
// types: a list of types separated by commas.
bool ReadTypeListText(std::string_view text, std::vector<bpType>& types);

// A written type: a built-in type name gives its kind, any other a class of
// that name; "Class<T>" is the class value of T; each "[]" makes an array.
bpType WrittenType(const std::string& name, std::vector<bpType> args, size_t arrays, bool isRef);
// A written name alone: its kind, or a class of that name.
bpType NamedType(int16_t symbol);
// The name of a signature: the written name, then its type arguments
// printed in angle brackets when it has a list of them.
int16_t SignatureName(const std::string& name, const std::vector<bpType>* typeArgs);
