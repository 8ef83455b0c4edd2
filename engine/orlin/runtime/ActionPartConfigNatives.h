#pragma once

// The settings an editor plug-in describes a script action part with: five
// value structs (a link, the integer block, one integer with its range and
// option texts, a path, a text with option texts) and the counted object
// that embeds them at places generated code reaches directly. Texts are
// shared script texts (ScriptText.h) and option lists counted string
// arrays, so all zero bytes are a valid empty value: a value cleaned up once
// may be cleaned up again. Every entry takes its struct by address; Init and
// Clone write into storage that holds nothing, Assign and CleanUp into
// storage that holds a value.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/EngineValueNatives.h"

#include <cstdint>
#include <string>

struct ScriptConfigLink {
    std::string* text = nullptr;
    bool use = false;
    int32_t control = 0;
};
static_assert(sizeof(ScriptConfigLink) == 16);

struct ScriptConfigIntegers {
    int32_t use = 0;
    bool useInt3 = false;
    std::string* pointLabel = nullptr;
    int32_t pointDialog = 0;
};
static_assert(sizeof(ScriptConfigIntegers) == 24);

struct ScriptConfigInteger {
    std::string* text = nullptr;
    int32_t control = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t val = 0;
    void* options = nullptr; // a string array
};
static_assert(sizeof(ScriptConfigInteger) == 32);

struct ScriptConfigLinkP {
    std::string* text = nullptr;
    bool use = false;
    int32_t filter = 0;
};
static_assert(sizeof(ScriptConfigLinkP) == 16);

struct ScriptConfigLinkS {
    std::string* text = nullptr;
    int32_t use = 0;
    void* options = nullptr; // a string array
};
static_assert(sizeof(ScriptConfigLinkS) == 24);

// The object behind ActionPartConfig. The second link, the second and
// third integers and the last two filter lists have no script names; the
// editor's registration reads them.
struct or_ActionPartConfig {
    ScriptObjectHeader header;
    bool isIf = false;
    std::string* group = nullptr;
    ScriptConfigLink link1;
    ScriptConfigLink link2;
    ScriptConfigIntegers integers;
    ScriptConfigInteger integer1;
    ScriptConfigInteger integer2;
    ScriptConfigInteger integer3;
    ScriptConfigLinkP path;
    ScriptConfigLinkS string;
    void* link1Filter = nullptr;
    void* altLinkFilter = nullptr;
    void* stringFilter = nullptr;

    or_ActionPartConfig() = default;
    or_ActionPartConfig(const or_ActionPartConfig&) = delete;
    or_ActionPartConfig& operator=(const or_ActionPartConfig&) = delete;
    ~or_ActionPartConfig();
};
static_assert(sizeof(or_ActionPartConfig) == 248);

namespace ActionPartConfigNatives {

// A new object (count 1) with every text empty, every number 0, every flag
// false and no lists; null when memory runs out.
or_ActionPartConfig* ConfigInit();

// Each struct's Init, CleanUp and Assign as scripts call them. A copy
// shares the text and the option list; a clean-up gives both back.
void LinkInit(ScriptConfigLink* f);
void LinkCleanUp(ScriptConfigLink* s);
void LinkAssign(ScriptConfigLink* a, const ScriptConfigLink* b);
void IntegersInit(ScriptConfigIntegers* f);
void IntegersCleanUp(ScriptConfigIntegers* s);
void IntegersAssign(ScriptConfigIntegers* a, const ScriptConfigIntegers* b);
void IntegerInit(ScriptConfigInteger* f);
void IntegerCleanUp(ScriptConfigInteger* s);
void IntegerAssign(ScriptConfigInteger* a, const ScriptConfigInteger* b);
void LinkPInit(ScriptConfigLinkP* f);
void LinkPCleanUp(ScriptConfigLinkP* s);
void LinkPAssign(ScriptConfigLinkP* a, const ScriptConfigLinkP* b);
void LinkSInit(ScriptConfigLinkS* f);
void LinkSCleanUp(ScriptConfigLinkS* s);
void LinkSAssign(ScriptConfigLinkS* a, const ScriptConfigLinkS* b);

// The routines the structs' classes hand to arrays, boxes and generated
// copies.
EngineValueNatives::TValueRoutines LinkRoutines();
EngineValueNatives::TValueRoutines IntegersRoutines();
EngineValueNatives::TValueRoutines IntegerRoutines();
EngineValueNatives::TValueRoutines LinkPRoutines();
EngineValueNatives::TValueRoutines LinkSRoutines();

} // namespace ActionPartConfigNatives
