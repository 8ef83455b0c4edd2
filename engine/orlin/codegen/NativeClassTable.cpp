// The class index as signature texts beside their natives, turned into the
// binding records on first use. A signature reads as the language prints
// it: "static Name(type name, ...): result [code]", a bracket naming an
// inline operation (an IR instruction or one of the codes 1001 to 1012).
// A member whose native comes with a later stage of the runtime fails its
// call saying so.

#include "orlin/codegen/NativeClassTable.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/EnumNames.h"
#include "orlin/codegen/ObjectTexts.h"
#include "orlin/codegen/PhysicsClassBindings.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptActionPartHooks.h"
#include "orlin/codegen/ScriptDrawFunctions.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptNetwork.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/ir/Mir.h"
#include "orlin/runtime/ActionPartConfigNatives.h"
#include "orlin/runtime/ColorRangeNatives.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/NumberNatives.h"
#include "orlin/runtime/RuntimeNatives.h"
#include "orlin/runtime/TextForms.h"
#include "orlin/runtime/TextNatives.h"
#include "orlin/runtime/VectorNatives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The 129 shared types in index order, as the language prints them.
constexpr const char* kTypeTexts[kStaticTypeCount] = {
    "string", "char[]", "IntPtr", "void", "ref string", "char", "bool", "int", "range", "string[]", "wstring",
    "ref wstring", "wstring[]", "float", "double", "long", "ref int", "byte", "ref float", "vec2", "vec3", "vec4",
    "mat3", "mat4", "ref mat4", "ref vec2", "point", "ref vec3", "ref vec4", "path", "ref path", "ref point", "Color",
    "ref Color", "int[]", "sprite", "ref sprite", "rect", "ref rect", "text", "ref text", "Regex", "Func<Regex,void>",
    "Func<Regex,string>", "DateTime", "ref DateTime", "File", "Shader", "Framebuffer", "byte[]", "Buffer", "float[]",
    "Ease", "Action", "ActiveAction", "Animation", "ActiveAnimation", "Font", "Object", "b2Body", "Movie",
    "TesObjList", "Curve", "Text", "Dialog", "Func<void>", "ActionCommand", "ActionPart", "Func<ActionPart,bool>",
    "Picture", "JsonDocument", "JsonObject", "object", "Func<string,void>", "DynLib", "b2Transform", "b2FixtureDef",
    "b2Fixture", "b2BodyType", "b2JointEdge", "b2ContactEdge", "b2World", "b2Joint", "b2BodyDef", "b2Filter",
    "userdata", "b2AABB", "b2JointType", "b2JointDef", "b2MouseJointDef", "b2ContactFilter", "b2QueryCallback",
    "b2RayCastCallback", "b2Contact", "b2ShapeType", "TextRenderHook", "ActiveText", "TextAlignment", "TextTextHook",
    "EventType", "MouseEvent", "TessarlineListener", "TesField", "TesObjPtr", "GameBehaviour", "KeyEvent",
    "ControllerEvent", "ObjectBehaviour", "Func<ObjectBehaviour,void>", "CharacterBehaviour", "SceneBehaviour",
    "ButtonBehaviour", "InterfaceBehaviour", "AudioSource", "EditorPlugin", "ActionPartConfig",
    "Func<ActiveAction,ActionPart,bool>", "APConfigLink", "APConfigIntegers", "APConfigInteger", "APConfigLinkP",
    "APConfigLinkS", "EventHandler", "IEventHandler", "IIEventHandler", "TextTextHookList", "TextRenderHookList",
    "Func<int,void>", "Func<int,int,void>",
};

// The easings of Tween.Eval.
constexpr NativeEnumValue kEaseValues[] = {
    {"BackIn", 0},       {"BackOut", 1},      {"BackInOut", 2},     {"BounceIn", 3},    {"BounceOut", 4},
    {"BounceInOut", 5},  {"CircIn", 6},       {"CircOut", 7},       {"CircInOut", 8},   {"CubicIn", 9},
    {"CubicOut", 10},    {"CubicInOut", 11},  {"ElasticIn", 12},    {"ElasticOut", 13}, {"ElasticInOut", 14},
    {"LinearIn", 15},    {"LinearOut", 16},   {"LinearInOut", 17},  {"NoneIn", 18},     {"NoneOut", 19},
    {"NoneInOut", 20},   {"QuadIn", 21},      {"QuadOut", 22},      {"QuadInOut", 23},  {"QuartIn", 24},
    {"QuartOut", 25},    {"QuartInOut", 26},  {"QuintIn", 27},      {"QuintOut", 28},   {"QuintInOut", 29},
    {"SineIn", 30},      {"SineOut", 31},     {"SineInOut", 32},    {nullptr, 0}};
constexpr NativeEnumEntry kEaseEnum[] = {{"Ease", kEaseValues}};

struct TMethodText {
    const char* signature;
    void* entry = nullptr; // null: not built yet (or an inline code in the signature)
};

struct TPropertyText {
    const char* signature; // "[static ]Name: type"
    void* getter = nullptr;
    void* setter = nullptr;
    bool settable = false; // a setter still to be built
};

struct TFieldText {
    const char* name;
    const char* type;
    int32_t offset;
};

enum class TClassSort : uint8_t { Value, Reference, Other };

struct TClassText {
    const char* name;
    int32_t size = 0;
    TClassSort sort = TClassSort::Other;
    const char* base = nullptr;
    std::vector<TMethodText> methods;
    std::vector<TPropertyText> properties;
    std::vector<TFieldText> fields;
    void* destroy = nullptr;
    void* clone = nullptr;
    void* assign = nullptr;
    uint8_t nativePointer = 0;
    uint8_t callbackInterface = 0;
};

// Texts made by code, kept for the process.
const char* Keep(std::string text) {
    static std::deque<std::string> kept;
    return kept.emplace_back(std::move(text)).c_str();
}

template <class F> void* N(F* function) { return reinterpret_cast<void*>(function); }

// The C library's functions by their double or float form.
void* D1(double (*function)(double)) { return N(function); }
void* D2(double (*function)(double, double)) { return N(function); }
void* F1(float (*function)(float)) { return N(function); }
void* F2(float (*function)(float, float)) { return N(function); }

using namespace NumberNatives;
using namespace VectorNatives;
using namespace ColorRangeNatives;
namespace TS = TextNatives::Script;
namespace TW = TextNatives::WideScript;
namespace TF = TextForms;
namespace EV = EngineValueNatives;

// The physics classes' members (PhysicsClassBindings.h); their natives are
// found by name.
void AddPhysicsMembers(TClassText& entry) {
    const TPhysicsClassText* text = FindPhysicsClassText(entry.name);
    if (!text) return;
    for (const char* method : text->methods) entry.methods.push_back({method});
    for (const TPhysicsPropertyText& property : text->properties)
        entry.properties.push_back({property.signature, nullptr, nullptr, property.settable});
    for (const TPhysicsFieldText& field : text->fields) entry.fields.push_back({field.name, field.type, field.offset});
}

// Members of the basic value classes.
std::vector<TMethodText> IntegerMethods(bool wide) {
    const std::string t = wide ? "long" : "int";
    const std::string r = wide ? "long" : "ref int";
    const char* s = wide ? "" : "S";
    std::vector<std::string> texts = {
        "static Init(float a): " + t + " [F2I]",
        "static Init(double a): " + t + " [D2I]",
        wide ? "static Init(int a): long [EXT32]" : "static Init(long a): int [1001]",
    };
    const char* assigned[] = {"AddAssign", "SubAssign", "MulAssign", "DivAssign", "BorAssign", "BandAssign",
                              "ShlAssign", "ShrAssign", "XorAssign", "ModAssign"};
    const char* assignedCodes[] = {"ADD", "SUB", "MUL", "DIV", "OR", "AND", "LSH", "RSH", "XOR", "MOD"};
    for (int i = 0; i < 10; ++i) {
        const bool named = i >= 4 && i <= 8;
        texts.push_back("static " + std::string(assigned[i]) + "(" + r + (named ? " a, " : ", ") + t +
                        (named ? " b" : "") + "): void [" + assignedCodes[i] + s + "]");
    }
    const char* binary[] = {"Add", "Sub", "Mul", "Div", "Mod"};
    const char* binaryCodes[] = {"ADD", "SUB", "MUL", "DIV", "MOD"};
    for (int i = 0; i < 5; ++i)
        texts.push_back("static " + std::string(binary[i]) + "(" + t + ", " + t + "): " + t + " [" + binaryCodes[i] + s + "]");
    const char* compared[] = {"Ge", "Le", "Geq", "Leq", "Eq", "Neq"};
    const char* comparedCodes[] = {"GT", "LT", "GE", "LE", "EQ", "NE"};
    for (int i = 0; i < 6; ++i)
        texts.push_back("static " + std::string(compared[i]) + "(" + t + ", " + t + "): bool [" + comparedCodes[i] + s + "]");
    texts.push_back("static Bor(" + t + ", " + t + "): " + t + " [OR" + s + "]");
    texts.push_back("static Band(" + t + ", " + t + "): " + t + " [AND" + s + "]");
    // long's Bnot keeps the stored code of the logical not; the operator
    // emitter complements all 64 bits for it, as ~ of a long must.
    texts.push_back("static Bnot(" + t + "): " + t + (wide ? " [1007]" : " [1002]"));
    texts.push_back("static Neg(" + t + " a): " + t + " [NEG" + s + "]");
    texts.push_back("static Shl(" + t + ", " + t + "): " + t + " [LSH" + s + "]");
    texts.push_back("static Shr(" + t + ", " + t + "): " + t + " [RSH" + s + "]");
    texts.push_back("static Xor(" + t + ", " + t + "): " + t + " [XOR" + s + "]");
    texts.push_back("static Inc(" + r + " a): void " + (wide ? "[1008]" : "[1003]"));
    texts.push_back("static Dec(" + r + " a): void " + (wide ? "[1009]" : "[1004]"));
    std::vector<TMethodText> methods;
    for (const std::string& text : texts) methods.push_back({Keep(text)});
    methods.push_back({Keep("static ToString(" + t + " _i): string"), wide ? N(TF::Long) : N(TF::Int)});
    methods.push_back({Keep("static ToString(" + t + " i, string format): string"),
                       wide ? N(TF::LongFormatted) : N(TF::IntFormatted)});
    methods.push_back({Keep("static Parse(string s): " + t), wide ? N(LongParse) : N(IntParse)});
    return methods;
}

// float (F) and double (D) share their operators' shape.
std::vector<TMethodText> FloatingMethods(bool wide) {
    const std::string t = wide ? "double" : "float";
    const std::string r = wide ? "double" : "ref float";
    const std::string p = wide ? "D" : "F";
    std::vector<std::string> texts;
    if (wide) {
        texts = {"static Init(int a): double [I2D]", "static Init(float a): double [F2D]",
                 "static Init2(long a): double [I2D]"};
    } else {
        texts = {"static Init(byte a): float [I2F]", "static Init(int a): float [I2F]", "static Init(double a): float [D2F]",
                 "static Init2(long a): float [I2F]"};
    }
    const char* ops[] = {"Add", "Sub", "Mul", "Div"};
    const char* codes[] = {"ADD", "SUB", "MUL", "DIV"};
    const std::string mod = wide ? "1011" : "1010";
    for (int i = 0; i < 4; ++i)
        texts.push_back("static " + std::string(ops[i]) + "Assign(" + r + ", " + t + "): void [" + p + codes[i] + "]");
    texts.push_back("static ModAssign(" + r + ", " + t + "): void [" + mod + "]");
    for (int i = 0; i < 4; ++i)
        texts.push_back("static " + std::string(ops[i]) + "(" + t + ", " + t + "): " + t + " [" + p + codes[i] + "]");
    texts.push_back("static Mod(" + t + ", " + t + "): " + t + " [" + mod + "]");
    const char* compared[] = {"Ge", "Le", "Geq", "Leq", "Eq", "Neq"};
    const char* comparedCodes[] = {"GT", "LT", "GE", "LE", "EQ", "NE"};
    for (int i = 0; i < 6; ++i)
        texts.push_back("static " + std::string(compared[i]) + "(" + t + ", " + t + "): bool [" + p + comparedCodes[i] + "]");
    texts.push_back("static Neg(" + t + " a): " + t + " [" + p + "NEG]");
    std::vector<TMethodText> methods;
    for (const std::string& text : texts) methods.push_back({Keep(text)});
    if (wide) {
        methods.push_back({"static ToString(double d): string", N(TF::Double)});
    } else {
        methods.push_back({"static ToString(float i): string", N(TF::Float)});
        methods.push_back({"static ToString(float i, string format): string", N(TF::FloatFormatted)});
        methods.push_back({"static Parse(string s): float", N(FloatParse)});
    }
    return methods;
}

// The string and wstring lists differ in a few records; @ is the class, & a
// reference to one. Each record names its string entry, then its wstring
// entry.
std::vector<TMethodText> TextMethods(bool wide) {
    const std::string w = wide ? "wstring" : "string";
    const std::string rw = "ref " + w;
    auto text = [&](std::string pattern, void* narrow = nullptr, void* wideEntry = nullptr) {
        for (size_t at = pattern.find('&'); at != std::string::npos; at = pattern.find('&', at + rw.size()))
            pattern.replace(at, 1, rw);
        for (size_t at = pattern.find('@'); at != std::string::npos; at = pattern.find('@', at + w.size()))
            pattern.replace(at, 1, w);
        return TMethodText{Keep(pattern), wide ? wideEntry : narrow};
    };
    std::vector<TMethodText> methods = {
        text("static Init(): @", N(ScriptStringInit), N(ScriptWideInit)),
        text("static Init(char[] charArray): @", N(TS::FromCharArray), N(TW::FromCharArray)),
        wide ? text("static Init(string s2): @", nullptr, N(ScriptWideFromString))
             : text("static Init(IntPtr ptr): @", N(ScriptStringInitChar)),
        text(wide ? "static ToCharArray(@ w): char[]" : "static ToCharArray(@ s): char[]", N(TS::ToCharArray),
             N(TW::ToCharArray)),
        text("static CleanUp(@ s): void", N(ScriptStringCleanUp), N(ScriptWideCleanUp)),
        text("static Clone(@ a): @", N(ScriptStringCopy), N(ScriptWideCopy)),
        text("static Assign(& a, @ b): void"),
        text("static AddAssign(&, @): void", N(ScriptStringAddAssign), N(ScriptWideAddAssign)),
    };
    if (wide) methods.push_back(text("static AddAssign(@, string): void", nullptr, N(ScriptWideAddAssignString)));
    methods.insert(
        methods.end(),
        {
            text("static AddAssign(@, char): void", N(TS::AddAssignCode), N(TW::AddAssignCode)),
            text("static Add(@, @): @", N(TS::Add), N(TW::Add)),
            text("static Add(@, char): @", N(TS::AddCode), N(TW::AddCode)),
            text("static Eq(@, @): bool", N(ScriptStringEq), N(TW::Eq)),
            text("static Neq(@, @): bool", N(TS::Neq), N(TW::Neq)),
            text("static Index(@ a, int i): char", N(TS::Index), N(TW::Index)),
            text("static Newindex(& a, int i, char b): void", N(TS::Newindex), N(TW::Newindex)),
            text("static Index(@ a, range _r): @", N(TS::Slice), N(TW::Slice)),
            text("static Newindex(& a, range _r, @ repl): void", N(TS::NewindexRange), N(TW::NewindexRange)),
            text("static Reverse(@ s): @", N(TS::Reverse), N(TW::Reverse)),
            text("static Substring(@ a, int from, int to): @", N(TS::Substring), N(TW::Substring)),
            text("static Contains(@ a, @ v): bool", N(TS::Contains), N(TW::Contains)),
            text("static IndexOf(@ a, @ v): int", N(ScriptStringIndexOf), N(TW::IndexOf)),
            text("static IndexOf(@ a, @ v, int offset): int", N(TS::IndexOfFrom), N(TW::IndexOfFrom)),
            text("static LastIndexOf(@ a, @ v): int", N(TS::LastIndexOf), N(TW::LastIndexOf)),
            text("static LastIndexOf(@ a, @ v, int offset): int", N(TS::LastIndexOfFrom),
                 N(TW::LastIndexOfFrom)),
            text("static StartsWith(@ a, @ v): bool", N(TS::StartsWith), N(TW::StartsWith)),
            text("static EndsWith(@ a, @ v): bool", N(TS::EndsWith), N(TW::EndsWith)),
            text("static Insert(@ a, int pos, @ b): void", N(TS::Insert), N(TW::Insert)),
            text("static Remove(@ a, int pos, int count): void", N(TS::Remove), N(TW::Remove)),
            text("static Replace(@ a, @ search, @ repl): @", N(TS::Replace), N(TW::Replace)),
        });
    if (!wide) methods.push_back(text("static FromHexString(@ input): @", N(TS::FromHexString)));
    methods.insert(methods.end(), {
        text("static Trim(@ a): void", N(TS::Trim), N(TW::Trim)),
        text(wide ? "static Split(@ a, @ b): wstring[]" : "static Split(@ a, @ b): string[]", N(TS::Split), N(TW::Split)),
        text(wide ? "static Join(@ sep, wstring[] strings): @" : "static Join(@ sep, string[] strings): @", N(TS::Join),
             N(TW::Join)),
        text("static Join(@ sep, char[] strings): @", N(TS::JoinCharacters), N(TW::JoinCharacters)),
    });
    if (!wide) methods.push_back(text("static FromBase64(@ a): @", N(TS::FromBase64)));
    methods.insert(methods.end(), {
        text("static Le(@, @): bool", N(TS::Le), N(TW::Le)),
        text("static Leq(@, @): bool", N(TS::Leq), N(TW::Leq)),
        text("static Ge(@, @): bool", N(TS::Ge), N(TW::Ge)),
        text("static Geq(@, @): bool", N(TS::Geq), N(TW::Geq)),
        wide ? text("static ToString(@ a): string", nullptr, N(ScriptWideToString))
             : text("static Resize(@ s, int size): void", N(TS::Resize)),
    });
    return methods;
}

std::vector<TPropertyText> TextProperties(bool wide) {
    if (wide)
        return {{"Len: int", N(TW::Len)},
                {"Range: range", N(TW::Range)},
                {"Uppercased: wstring", N(TW::Uppercased)},
                {"Lowercased: wstring", N(TW::Lowercased)},
                {"Trimmed: wstring", N(TW::Trimmed)}};
    return {{"Len: int", N(ScriptStringLen)},
            {"Range: range", N(TS::Range)},
            {"Sha1: string", N(TS::Sha1)},
            {"MD5: string", N(TS::Md5)},
            {"Base64: string", N(TS::Base64)},
            {"Uppercased: string", N(TS::Uppercased)},
            {"Lowercased: string", N(TS::Lowercased)},
            {"HexString: string", N(TS::HexString)},
            {"Trimmed: string", N(TS::Trimmed)},
            {"IntPtr: IntPtr", N(TS::Address)}};
}

std::vector<TMethodText> MathMethods() {
    std::vector<TMethodText> methods = {
        {"static Abs(int f): int", N(AbsInt)},           {"static Abs(long f): long", N(AbsLong)},
        {"static Abs(float f): float", N(AbsFloat)},     {"static Abs(double f): double", N(AbsDouble)},
        {"static Max(int f, int f2): int", N(MaxInt)},   {"static Max(long f, long f2): long", N(MaxLong)},
        {"static Max(float f, float f2): float", N(MaxFloat)}, {"static Max(double f, double f2): double", N(MaxDouble)},
        {"static Min(int f, int f2): int", N(MinInt)},   {"static Min(long f, long f2): long", N(MinLong)},
        {"static Min(float f, float f2): float", N(MinFloat)}, {"static Min(double f, double f2): double", N(MinDouble)},
    };
    const struct {
        const char* name;
        void* wide;
        void* narrow;
        bool binary;
    } kLibrary[] = {
        {"Round", D1(::round), F1(::roundf), false},     {"Floor", D1(::floor), F1(::floorf), false},
        {"Ceil", D1(::ceil), F1(::ceilf), false},        {"Sqrt", D1(::sqrt), F1(::sqrtf), false},
        {"Sin", D1(::sin), F1(::sinf), false},           {"Cos", D1(::cos), F1(::cosf), false},
        {"Tan", D1(::tan), F1(::tanf), false},           {"Asin", D1(::asin), F1(::asinf), false},
        {"Acos", D1(::acos), F1(::acosf), false},        {"Atan", D1(::atan), F1(::atanf), false},
        {"Pow", D2(::pow), F2(::powf), true},            {"Log", D1(::log), F1(::logf), false},
        {"Log10", D1(::log10), F1(::log10f), false},     {"Remainder", D2(::remainder), F2(::remainderf), true},
        {"Truncate", D1(::trunc), F1(::truncf), false},  {"Exp", D1(::exp), F1(::expf), false},
        {"Exp2", D1(::exp2), F1(::exp2f), false},
    };
    // Round, Floor and Ceil take "a"; the others "d" (and "e").
    auto signature = [](const char* name, const char* type, bool binary) {
        const std::string t = type;
        const bool a = std::string_view(name) == "Round" || std::string_view(name) == "Floor" ||
                       std::string_view(name) == "Ceil";
        return Keep("static " + std::string(name) + "(" + t + (a ? " a" : " d") + (binary ? ", " + t + " e" : "") +
                    "): " + t);
    };
    for (const auto& f : kLibrary) methods.push_back({signature(f.name, "double", f.binary), f.wide});
    for (const auto& f : kLibrary) methods.push_back({signature(f.name, "float", f.binary), f.narrow});
    methods.insert(methods.end(), {
        {"static Sign(float val): bool", N(SignFloat)},
        {"static Sign(double val): bool", N(SignDouble)},
        {"static Lerp(float a, float b, float f): float", N(LerpFloat)},
        {"static Lerp(double a, double b, double f): double", N(LerpDouble)},
        {"static Lerp(vec2 a, vec2 b, float f): vec2", N(Vec<2>::Lerp)},
        {"static Lerp(vec3 a, vec3 b, float f): vec3", N(Vec<3>::Lerp)},
        {"static Lerp(vec4 a, vec4 b, float f): vec4", N(Vec<4>::Lerp)},
        {"static MapRangeUmclamped(float f, float start, float end, float toStart, float toEnd): float",
         N(MapRangeUnclamped)},
        {"static MapRangeClamped(float f, float start, float end, float toStart, float toEnd): float",
         N(MapRangeClamped)},
        {"static NormalizeToRange(float f, float start, float end): float", N(NormalizeToRange)},
        {"static Clamp(int value, int upper, int lower): int", N(ClampInt)},
        {"static Clamp(float value, float upper, float lower): float", N(ClampFloat)},
        {"static Clamp(double value, double upper, double lower): double", N(ClampDouble)},
    });
    return methods;
}

template <int D> std::vector<TMethodText> VectorMethods() {
    using V = Vec<D>;
    const std::string v = "vec" + std::to_string(D);
    auto text = [&](std::string pattern, void* entry) {
        for (size_t at = pattern.find('@'); at != std::string::npos; at = pattern.find('@', at + v.size()))
            pattern.replace(at, 1, v);
        return TMethodText{Keep(pattern), entry};
    };
    const char* components = D == 2 ? "float x, float y" : D == 3 ? "float x, float y, float z"
                                                                    : "float x, float y, float z, float w";
    void* init = D == 2 ? N(Vec2Init) : D == 3 ? N(Vec3Init) : N(Vec4Init);
    std::vector<TMethodText> methods = {
        text("static Init(): @", N(V::Init)),
        text("static Init(" + std::string(components) + "): @", init),
        text("static Clone(@ i): @", N(V::Clone)),
        text("static Assign(ref @ a, @ b): void", N(V::Assign)),
        text("static Index(@ m, int i): float", N(V::Index)),
        text("static Newindex(ref @ m, int i, float v): void", N(V::Newindex)),
        text("static Normalize(@ v): void", N(V::Normalize)),
        text("static Dot(@ a, @ b): float", N(V::Dot)),
    };
    if (D == 3) methods.push_back(text("static Cross(@ a, @ b): @", N(Vec3Cross)));
    methods.push_back(text("static Reflect(@ a, @ b): @", N(V::Reflect)));
    methods.push_back(text("static Distance(@ a, @ b): float", N(V::Distance)));
    if (D == 2) {
        methods.push_back(text("static Mul(@, @): @", N(V::Mul)));
        methods.push_back(text("static Add(@, @): @", N(V::Add)));
        methods.push_back(text("static Sub(@, @): @", N(V::Sub)));
        methods.push_back(text("static FromAngle(float ang, float magn): @", N(Vec2FromAngle)));
        methods.push_back(text("static Point(@ a): point", N(Vec2Point)));
    }
    methods.insert(methods.end(), {
        text("static Mul(@, float): @", N(V::MulScalar)),
        text("static Add(@, float): @", N(V::AddScalar)),
        text("static Sub(@, float): @", N(V::SubScalar)),
        text("static Div(@, float): @", N(V::DivScalar)),
        text("static MulAssign(ref @, float): void", N(V::MulAssignScalar)),
        text("static AddAssign(ref @, float): void", N(V::AddAssignScalar)),
        text("static SubAssign(ref @, float): void", N(V::SubAssignScalar)),
        text("static DivAssign(ref @, float): void", N(V::DivAssignScalar)),
        text("static Mul(@, @): @", N(V::Mul)),
        text("static Add(@, @): @", N(V::Add)),
        text("static Sub(@, @): @", N(V::Sub)),
        text("static Div(@, @): @", N(V::Div)),
        text("static MulAssign(ref @, @): void", N(V::MulAssign)),
        text("static AddAssign(ref @, @): void", N(V::AddAssign)),
        text("static SubAssign(ref @, @): void", N(V::SubAssign)),
        text("static DivAssign(ref @, @): void", N(V::DivAssign)),
        text("static ToString(@ v): string", D == 2 ? N(TF::Vec2) : D == 3 ? N(TF::Vec3) : N(TF::Vec4)),
    });
    return methods;
}

template <int D> std::vector<TPropertyText> VectorProperties() {
    const std::string v = "vec" + std::to_string(D);
    return {{"Len: float", N(Vec<D>::Len)}, {Keep("Normalized: " + v), N(Vec<D>::Normalized)}};
}

template <int D> std::vector<TFieldText> VectorFields() {
    const char* names[] = {"x", "y", "z", "w"};
    std::vector<TFieldText> fields;
    for (int k = 0; k < D; ++k) fields.push_back({names[k], "float", 4 * k});
    return fields;
}

std::vector<TMethodText> Listed(std::initializer_list<const char*> signatures) {
    std::vector<TMethodText> methods;
    for (const char* signature : signatures) methods.push_back({signature});
    return methods;
}

std::vector<TMethodText> Joined(std::vector<TMethodText> first, const std::vector<TMethodText>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

namespace AP = ActionPartConfigNatives;

// One struct of the action-part settings: its three natives as scripts
// call them and its routines for copies.
TClassText ConfigStructText(const char* name, int32_t size, std::vector<TFieldText> fields, void* init, void* cleanUp,
                            void* assign, const EngineValueNatives::TValueRoutines& routines) {
    const std::string type(name);
    return {.name = name, .size = size, .sort = TClassSort::Value,
            .methods = {{Keep("static Init(" + type + " f): void"), init},
                        {Keep("static Assign(" + type + " a, " + type + " b): void"), assign},
                        {Keep("static CleanUp(" + type + " a): void"), cleanUp}},
            .fields = std::move(fields), .destroy = N(routines.release), .clone = N(routines.clone),
            .assign = N(routines.assign)};
}

// The settings an editor plug-in registers an action part with, at the
// places generated code reaches them.
std::vector<TClassText> ActionPartConfigTexts() {
    std::vector<TClassText> texts;
    texts.push_back(ConfigStructText("APConfigLink", 16, {{"Text", "string", 0}, {"Use", "bool", 8}, {"Control", "int", 12}},
                                     N(AP::LinkInit), N(AP::LinkCleanUp), N(AP::LinkAssign), AP::LinkRoutines()));
    texts.push_back(ConfigStructText(
        "APConfigIntegers", 24,
        {{"Use", "int", 0}, {"UseInt3", "bool", 4}, {"PointLabel", "string", 8}, {"PointDialog", "int", 16}},
        N(AP::IntegersInit), N(AP::IntegersCleanUp), N(AP::IntegersAssign), AP::IntegersRoutines()));
    texts.push_back(ConfigStructText("APConfigInteger", 32,
                                     {{"Text", "string", 0}, {"Control", "int", 8}, {"Min", "int", 12},
                                      {"Max", "int", 16}, {"Val", "int", 20}, {"Options", "string[]", 24}},
                                     N(AP::IntegerInit), N(AP::IntegerCleanUp), N(AP::IntegerAssign),
                                     AP::IntegerRoutines()));
    texts.push_back(ConfigStructText("APConfigLinkP", 16, {{"Text", "string", 0}, {"Use", "bool", 8}, {"Filter", "int", 12}},
                                     N(AP::LinkPInit), N(AP::LinkPCleanUp), N(AP::LinkPAssign), AP::LinkPRoutines()));
    texts.push_back(ConfigStructText("APConfigLinkS", 24,
                                     {{"Text", "string", 0}, {"Use", "int", 8}, {"Options", "string[]", 16}},
                                     N(AP::LinkSInit), N(AP::LinkSCleanUp), N(AP::LinkSAssign), AP::LinkSRoutines()));
    texts.push_back({.name = "ActionPartConfig", .sort = TClassSort::Reference, .base = "object",
                     .methods = {{"static Init(): ActionPartConfig", N(AP::ConfigInit)}},
                     .fields = {{"IsIf", "bool", 16},
                                {"Group", "string", 24},
                                {"Link1", "APConfigLink", 32},
                                {"Integers", "APConfigIntegers", 64},
                                {"Integer1", "APConfigInteger", 88},
                                {"Path", "APConfigLinkP", 184},
                                {"String", "APConfigLinkS", 200},
                                {"Link1Filter", "string[]", 224}}});
    return texts;
}

std::vector<TClassText> ClassTexts() {
    std::vector<TClassText> classes;
    auto add = [&](TClassText entry) { classes.push_back(std::move(entry)); };
    add({.name = "string", .methods = TextMethods(false), .properties = TextProperties(false)});
    add({.name = "wstring", .size = 8, .sort = TClassSort::Value, .methods = TextMethods(true),
         .properties = TextProperties(true)});
    add({.name = "char",
         .methods = {{"static Init(): char", N(CharInit)},
                     {"static Init(int i): char", N(CharFromInt)},
                     {"static Add(char, char): char", N(CharAdd)},
                     {"static Sub(char, char): char", N(CharSub)},
                     {"static Eq(char, char): bool", N(CharEq)},
                     {"static Neq(char, char): bool", N(CharNeq)},
                     {"static ToString(char a): string", N(TF::Char)}},
         .properties = {{"Int: int", N(CharFromInt)}}});
    add({.name = "int", .methods = IntegerMethods(false),
         .properties = {{"static MaxValue: int", N(IntMaxValue)}, {"static MinValue: int", N(IntMinValue)}}});
    add({.name = "long", .methods = IntegerMethods(true),
         .properties = {{"static MaxValue: long", N(LongMaxValue)}, {"static MinValue: long", N(LongMinValue)}}});
    add({.name = "float", .methods = FloatingMethods(false), .properties = {{"Bits: int", N(FloatBits)}}});
    add({.name = "double", .methods = FloatingMethods(true)});
    add({.name = "bool",
         .methods = {{"static And(bool a, bool b): bool [1005]"},
                     {"static Or(bool a, bool b): bool [1006]"},
                     {"static Not(bool a): bool [1007]"},
                     {"static Xor(bool, bool): bool [XOR]"},
                     {"static Eq(bool, bool): bool [EQ]"},
                     {"static Neq(bool, bool): bool [NE]"},
                     {"static ToString(bool a): string", N(TF::Bool)}}});
    add({.name = "Math", .methods = MathMethods(), .properties = {{"static Pi: float", N(Pi)}}});
    add({.name = "mat3", .size = 36, .sort = TClassSort::Value,
         .methods = {{"static Init(): mat3", N(Mat3Init)},
                     {"static Init(float a0, float a1, float a2, float b0, float b1, float b2, float c0, float c1, "
                      "float c2): mat3",
                      N(Mat3InitElements)},
                     {"static Scale(float x, float y): mat3", N(Mat3Scale)},
                     {"static Translate(float x, float y): mat3", N(Mat3Translate)},
                     {"static Rotate(float rz): mat3", N(Mat3Rotate)},
                     {"static Mul(mat3, vec3): vec3", N(Mat3Mul)}}});
    add({.name = "mat4", .size = 64, .sort = TClassSort::Value,
         .methods = {{"static Init(): mat4", N(Mat4Init)},
                     {"static Init(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3, "
                      "float c0, float c1, float c2, float c3, float d0, float d1, float d2, float d3): mat4",
                      N(Mat4InitElements)},
                     {"static Scale(float x, float y, float z): mat4", N(Mat4Scale)},
                     {"static Translate(float x, float y, float z): mat4", N(Mat4Translate)},
                     {"static Rotate(float angle, float x, float y, float z): mat4", N(Mat4Rotate)},
                     {"static Perspective(float fovy, float aspect, float znear, float zfar): mat4", N(Mat4Perspective)},
                     {"static LookAt(vec3 eye, vec3 center, vec3 up): mat4", N(Mat4LookAt)},
                     {"static Index(mat4 m, int i): vec4", N(Mat4Index)},
                     {"static Newindex(ref mat4 m, int i, vec4 val): void", N(Mat4Newindex)},
                     {"static Mul(mat4, vec4): vec4", N(Mat4MulVec)},
                     {"static Mul(mat4, mat4): mat4", N(Mat4Mul)},
                     {"static Add(mat4, mat4): mat4", N(Mat4Add)},
                     {"static Sub(mat4, mat4): mat4", N(Mat4Sub)},
                     {"static Div(mat4, mat4): mat4", N(Mat4Div)},
                     {"static MulAssign(ref mat4, mat4): void", N(Mat4MulAssign)},
                     {"static AddAssign(ref mat4, mat4): void", N(Mat4AddAssign)},
                     {"static SubAssign(ref mat4, mat4): void", N(Mat4SubAssign)},
                     {"static DivAssign(ref mat4, mat4): void", N(Mat4DivAssign)},
                     {"static Ortho(float x, float y, float w, float h): mat4", N(Mat4Ortho)},
                     {"static Mat3(mat4 m): mat3", N(Mat4Mat3)}}});
    add({.name = "vec2", .size = 8, .sort = TClassSort::Value, .methods = VectorMethods<2>(),
         .properties = VectorProperties<2>(), .fields = VectorFields<2>(), .clone = N(Vec<2>::Clone),
         .assign = N(Vec<2>::Assign)});
    add({.name = "vec3", .size = 12, .sort = TClassSort::Value, .methods = VectorMethods<3>(),
         .properties = VectorProperties<3>(), .fields = VectorFields<3>(), .clone = N(Vec<3>::Clone),
         .assign = N(Vec<3>::Assign)});
    add({.name = "vec4", .size = 16, .sort = TClassSort::Value, .methods = VectorMethods<4>(),
         .properties = VectorProperties<4>(), .fields = VectorFields<4>(), .clone = N(Vec<4>::Clone),
         .assign = N(Vec<4>::Assign)});
    add({.name = "path", .size = 8, .sort = TClassSort::Value,
         .methods = {{"static CleanUp(path s): void", N(EV::PathCleanUp)},
                     {"static Init(path f): void", N(EV::PathInit)},
                     {"static Init(path f, string path): void", N(EV::PathInitText)},
                     {"static Clone(path to, path i): void", N(EV::PathClone)},
                     {"static Assign(ref path a, path b): void", N(EV::PathAssign)},
                     {"static ToString(path i): string", N(EV::PathToString)}},
         .destroy = N(EV::PathRoutines().release), .clone = N(EV::PathRoutines().clone),
         .assign = N(EV::PathRoutines().assign)});
    add({.name = "point", .size = 8, .sort = TClassSort::Value,
         .methods = {{"static Init(): point", N(PointInit)},
                     {"static Init(int x, int y): point", N(PointInitXY)},
                     {"static Clone(point i): point", N(PointClone)},
                     {"static Assign(ref point a, point b): void", N(PointAssign)},
                     {"static Eq(point, point): bool", N(PointEq)},
                     {"static Neq(point, point): bool", N(PointNeq)},
                     {"static Add(point, point): point", N(PointAdd)},
                     {"static Sub(point, point): point", N(PointSub)},
                     {"static AddAssign(ref point, point): void", N(PointAddAssign)},
                     {"static SubAssign(ref point, point): void", N(PointSubAssign)},
                     {"static Mul(point, int): point", N(PointMulInt)},
                     {"static Div(point, int): point", N(PointDivInt)},
                     {"static MulAssign(ref point, int): void", N(PointMulAssignInt)},
                     {"static DivAssign(ref point, int): void", N(PointDivAssignInt)},
                     {"static Mul(point, float): point", N(PointMulFloat)},
                     {"static Div(point, float): point", N(PointDivFloat)},
                     {"static MulAssign(ref point, float): void", N(PointMulAssignFloat)},
                     {"static DivAssign(ref point, float): void", N(PointDivAssignFloat)},
                     {"static ToString(point v): string", N(TF::Point)},
                     {"static Vec2(point p): vec2", N(PointVec2)}},
         .fields = {{"x", "int", 0}, {"y", "int", 4}}, .clone = N(PointClone), .assign = N(PointAssign)});
    add({.name = "Color", .size = 16, .sort = TClassSort::Value,
         .methods = {{"static Init(): Color", N(ColorInit)},
                     {"static Init(int color): Color", N(ColorFromInt)},
                     {"static Init(float r, float g, float b, float a): Color", N(ColorInitChannels)},
                     {"static Assign(ref Color to, Color i): void", N(ColorAssign)},
                     {"static Clone(Color i): Color", N(ColorClone)},
                     {"static Interpolate(Color a, Color b, float f): Color", N(ColorInterpolate)},
                     {"static FromHSV(float h, float s, float v, float a): Color", N(ColorFromHSV)},
                     {"static ToHSV(Color r): Color", N(ColorToHSV)}},
         .properties = {{"static White: Color", N(ColorWhite)}, {"static Black: Color", N(ColorBlack)},
                        {"Int: int", N(ColorInt)}},
         .fields = {{"R", "float", 0}, {"G", "float", 4}, {"B", "float", 8}, {"A", "float", 12}},
         .clone = N(ColorClone), .assign = N(ColorAssign)});
    add({.name = "range",
         .methods = {{"static Init(): range", N(RangeInit)},
                     {"static Init(int start, int end): range", N(RangeInitBounds)},
                     {"static Clone(range i): range", N(RangeClone)},
                     {"static ToString(range v): string", N(TF::Range)},
                     {"static ToArray(range r): int[]", N(RangeToArray)},
                     {"static Shuffled(range r): int[]", N(RangeShuffled)},
                     {"static Random(range r): int", N(RangeRandom)},
                     {"static Contains(range _r, int i): bool", N(RangeContains)},
                     {"static Map(range r, float f): float", N(RangeMap)}},
         // The kind class reaches no data members: its words are read by
         // getters.
         .properties = {{"Upper: int", N(RangeUpper)},
                        {"start: int", N(RangeStart)},
                        {"end: int", N(RangeEnd)},
                        {"stride: int", N(RangeStride)}}});
    add({.name = "sprite", .size = 64, .sort = TClassSort::Value,
         .methods = {{"static CleanUp(sprite s): void", N(EV::SpriteCleanUp)},
                     {"static Init(sprite f): void", N(EV::SpriteInit)},
                     {"static Assign(ref sprite a, sprite b): void", N(EV::SpriteAssign)},
                     {"static Clone(sprite to, sprite i): void", N(EV::SpriteClone)},
                     {"static ToString(sprite i): string", N(EV::SpriteToString)},
                     {"static GetPath(sprite i): string", N(EV::SpriteGetPath)},
                     {"static SetPath(sprite i, string path): void", N(EV::SpriteSetPath)}},
         .destroy = N(EV::SpriteRoutines().release), .clone = N(EV::SpriteRoutines().clone),
         .assign = N(EV::SpriteRoutines().assign)});
    add({.name = "rect", .size = 16, .sort = TClassSort::Value,
         .methods = {{"static Init(rect r): void", N(RectInit)},
                     {"static Init(rect r, int x, int y, int w, int h): void", N(RectInitXYWH)},
                     {"static Assign(ref rect a, rect b): void", N(RectAssign)},
                     {"static Clone(rect to, rect i): void", N(RectClone)},
                     {"static ToString(rect i): string", N(TF::Rect)}},
         .fields = {{"x", "int", 0}, {"y", "int", 4}, {"w", "int", 8}, {"h", "int", 12}}, .clone = N(RectClone),
         .assign = N(RectAssign)});
    add({.name = "text", .size = 40, .sort = TClassSort::Value,
         .methods = {{"static CleanUp(text s): void", N(EV::TextCleanUp)},
                     {"static Init(text f): void", N(EV::TextInit)},
                     {"static Assign(ref text a, text b): void", N(EV::TextAssign)},
                     {"static Clone(text to, text i): void", N(EV::TextClone)},
                     {"static ToString(text i): string", N(EV::TextToString)}},
         .destroy = N(EV::TextRoutines().release), .clone = N(EV::TextRoutines().clone),
         .assign = N(EV::TextRoutines().assign)});
    add({.name = "Regex", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"static Init(string regex, string options): Regex", "Match(string text): bool",
                            "BeforeMatch(): range", "AfterMatch(): range", "Group(int index): range",
                            "BeforeMatchText(): string", "AfterMatchText(): string", "GroupText(int index): string",
                            "MatchAll(string text, Func<Regex,void> callback): void",
                            "Replace(string text, string replace): string",
                            "Map(string text, Func<Regex,string> replace): string", "Split(string text): string[]"})});
    add({.name = "DateTime", .size = 64, .sort = TClassSort::Value,
         .methods = Listed({"static Init(): DateTime", "static Init(int y, int mm, int d): DateTime",
                            "static Init(int y, int mm, int d, int h, int m, int s): DateTime",
                            "static IsLeapYear(int year): bool", "static DaysInMonth(int year, int month): int",
                            "static AddYears(DateTime tt, int years): DateTime",
                            "static AddMonths(DateTime tt, int months): DateTime",
                            "static AddDays(DateTime tt, int days): DateTime",
                            "static AddHours(DateTime tt, int hours): DateTime",
                            "static AddMinutes(DateTime tt, int min): DateTime",
                            "static AddSeconds(DateTime tt, int sec): DateTime", "static ToString(DateTime t): string",
                            "static ToString(DateTime t, string format): string", "static Parse(string date): DateTime",
                            "static Parse(string date, string format): DateTime",
                            "static TryParse(string date, string format, ref DateTime ref_dateTime): bool",
                            "static Diff(DateTime a, DateTime b): double"}),
         .properties = {{"static Now: DateTime"}, {"Seconds: int"}, {"Minutes: int"}, {"Hours: int"}, {"Day: int"},
                        {"WeekDay: int"}, {"YearDay: int"}, {"Month: int"}, {"Year: int"},
                        {"static CurrentMilliseconds: int"}}});
    add({.name = "Directory",
         .methods = Listed({"static Create(string dir): bool", "static GetFiles(string dir): string[]",
                            "static GetDirectories(string dir): string[]", "static Exists(string dir): bool",
                            "static Delete(string dir): bool", "static Rename(string file, string newName): bool"})});
    add({.name = "File", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"static OpenRead(string file): File", "static OpenWrite(string file): File",
                            "static OpenAppend(string file): File", "static ReadAllText(string file): string",
                            "static WriteAllText(string file, string text): void",
                            "static AppendAllText(string file, string text): void", "static Exists(string file): bool",
                            "static Delete(string file): bool", "static Rename(string file, string newName): bool",
                            "static GetCreationTime(string file): DateTime",
                            "static GetLastAccessTime(string file): DateTime",
                            "static GetLastWriteTime(string file): DateTime", "Close(): void",
                            "Write(string data): int", "Read(string data, int len): int", "Seek(int pos): bool",
                            "Seek(int pos, int from): bool"}),
         .properties = {{"Length: long"}, {"Position: long"}, {"IsOpened: bool"}}});
    add({.name = "Shader", .methods = Listed({"static Compile(string s): int", "Compile(): int"})});
    add({.name = "Framebuffer", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"Bind(): void", "Read(): byte[]"})});
    add({.name = "Buffer", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"Bind(): void", "Update(float[] data): void", "Update(int[] data): void"})});
    add({.name = "Tween", .methods = Listed({"static Eval(float min, float max, float t, Ease ease): float"})});
    // The engine-object classes; their members are the engine bindings'.
    for (const char* name : {"H_TesObj", "Action", "Animation", "ActiveAnimation", "Character", "Font", "Object",
                             "Scene", "Curve", "Text", "Dialog", "Tes"})
        add({.name = name});
    add({.name = "Movie", .sort = TClassSort::Reference, .base = "object"});
    add({.name = "System",
         .methods = {{"static RegisterActionPartHook(ActionCommand command, Func<ActionPart,bool> callback): void",
                      N(RegisterClosureActionPartHook)}},
         .properties = {{"static CursorPos: point", nullptr, nullptr, true}}});
    add({.name = "Picture", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"Draw(float alpha, int color): void", "Draw(mat3 mat, float alpha, int color): void",
                            "Draw(mat4 mat, float alpha, int color): void"}),
         .properties = {{"Size: point"},
                        {"Position: point", nullptr, nullptr, true},
                        {"ScaleX: float", nullptr, nullptr, true},
                        {"ScaleY: float", nullptr, nullptr, true},
                        {"Scale: float", nullptr, nullptr, true},
                        {"RotationCenter: point", nullptr, nullptr, true},
                        {"ShaderSet: int", nullptr, nullptr, true},
                        {"Rotation: float", nullptr, nullptr, true}}});
    add({.name = "Graphics",
         .methods = Joined({{"static LoadFromFile(string file): Picture"},
                            {"static AddDrawFunc(Func<void> scope, int position): void", N(AddScriptDrawFunc)},
                            {"static RemoveDrawFunc(Func<void> scope): void", N(RemoveScriptDrawFunc)},
                            {"static RemoveDrawFunc(): void", N(RemoveCurrentDrawFunc)}},
                           Listed({"static CreateFramebuffer(int width, int height): Framebuffer",
                            "static CreateBuffer(bool dynamic, int size): Buffer",
                            "static CreateIndexBuffer(bool dynamic, int size): Buffer",
                            "static ShaderUniform(int shader, string name, int v1): void",
                            "static ShaderUniform(int shader, string name, float v1): void",
                            "static ShaderUniform(int shader, string name, float v1, float v2): void",
                            "static ShaderUniform(int shader, string name, float v1, float v2, float v3): void",
                            "static ShaderUniform(int shader, string name, float v1, float v2, float v3, float v4): void",
                            "static ShaderUniform(int shader, string name, mat4 v1): void",
                            "static ShaderUniform(int shader, string name, mat3 v1): void",
                            "static ShaderUniform(int shader, string name, string texture): void",
                            "static ShaderUniform(int shader, string name, Framebuffer texture): void",
                            "static ShaderAttrib(int shader, string name): int",
                            "static SetupOffsets(int attrib, int count, int stride, int offset): void",
                            "static ShaderUse(int shader): void", "static DrawIndexed(int offset, int count): void",
                            "static DrawLine(point a, point b, int color, float alpha): void",
                            "static SetBlendMode(int src, int tgt, int src_a, int tgt_a): void",
                            "static Noise(float x): float", "static Noise(float x, float y): float"})),
         .properties = {{"static EnableCulling: bool", nullptr, nullptr, true},
                        {"static FontShader: int", nullptr, nullptr, true},
                        {"static FontIndizes: int[]", nullptr, nullptr, true}}});
    add({.name = "JsonDocument", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"Len(): int", "IndexInt(int index): JsonObject", "GetString(string name): string",
                            "GetInt(string name): int"})});
    add({.name = "JsonObject", .sort = TClassSort::Reference, .base = "object"});
    add({.name = "Json",
         .methods = Listed({"static Parse(string json): JsonDocument", "static Serialize(object obj): string",
                            "static Deserialize(string json): object"})});
    add({.name = "Network",
         .methods = {{"static DownloadMemory(string url, Func<string,void> callback): void", N(NetworkDownloadMemory)},
                     {"static DownloadFile(string url, string file, Func<void> callback): void",
                      N(NetworkDownloadFile)}}});
    add({.name = "DynLib", .sort = TClassSort::Reference, .base = "object",
         .methods = Listed({"static Load(string path): DynLib", "GetSymbol(string name): IntPtr"})});
    // Physics, events, behaviours, editor and action-part classes.
    const struct {
        const char* name;
        int32_t size;
        uint8_t nativePointer;
        uint8_t callback;
    } kEngine[] = {
        {"b2Transform", 16, 0, 0}, {"b2FixtureDef", 40, 0, 0}, {"b2Body", 0, 1, 0}, {"b2JointEdge", 0, 1, 0},
        {"b2BodyDef", 64, 0, 0}, {"b2Filter", 6, 0, 0}, {"userdata", 8, 0, 0}, {"b2AABB", 16, 0, 0},
        {"b2Joint", 0, 1, 0}, {"b2JointDef", 40, 0, 0}, {"b2MouseJointDef", 56, 0, 0}, {"b2MouseJoint", 0, 1, 0},
        {"b2World", 0, 1, 0}, {"b2Fixture", 0, 1, 0}, {"b2ContactEdge", 0, 1, 0}, {"b2Contact", 0, 1, 0},
        {"b2ContactFilter", 0, 0, 1}, {"b2QueryCallback", 0, 0, 1}, {"b2RayCastCallback", 0, 0, 1},
        {"TextRenderHook", 0, 0, 0}, {"TextTextHook", 0, 0, 0}, {"MouseEvent", 16, 0, 0},
        {"ControllerEvent", 20, 0, 0}, {"KeyEvent", 24, 0, 0}, {"TessarlineListener", 0, 0, 0},
        {"GameBehaviour", 0, 0, 0}, {"ObjectBehaviour", 0, 0, 0}, {"CharacterBehaviour", 0, 0, 0},
        {"SceneBehaviour", 0, 0, 0}, {"ButtonBehaviour", 0, 0, 0}, {"InterfaceBehaviour", 0, 0, 0},
        {"AudioSource", 0, 0, 0}, {"EditorPlugin", 0, 0, 0}, {"Editor", 0, 0, 0}, {"Player", 0, 0, 0},
        {"APConfigLink", 16, 0, 0}, {"APConfigIntegers", 24, 0, 0}, {"APConfigInteger", 32, 0, 0},
        {"APConfigLinkP", 16, 0, 0}, {"APConfigLinkS", 24, 0, 0}, {"ActionPartConfig", 0, 0, 0},
    };
    const char* const kBases[] = {"GameBehaviour", "Game",       "ObjectBehaviour", "Object",
                                  "CharacterBehaviour", "Character", "SceneBehaviour", "Scene",
                                  "ButtonBehaviour", "Button",   "InterfaceBehaviour", "Interface",
                                  "AudioSource", "AudioSource",  "EditorPlugin", "object"};
    std::vector<TClassText> configs = ActionPartConfigTexts();
    for (const auto& e : kEngine) {
        const auto config = std::find_if(configs.begin(), configs.end(),
                                          [&](const TClassText& text) { return std::string_view(text.name) == e.name; });
        if (config != configs.end()) {
            add(std::move(*config));
            continue;
        }
        TClassText entry{.name = e.name, .size = e.size, .sort = e.size > 0 ? TClassSort::Value : TClassSort::Other,
                         .nativePointer = e.nativePointer, .callbackInterface = e.callback};
        for (size_t i = 0; i < std::size(kBases); i += 2)
            if (std::string_view(kBases[i]) == e.name) entry.base = kBases[i + 1];
        AddPhysicsMembers(entry);
        // The editor's class as a plug-in's script sees it inside the
        // player: it only logs its messages.
        if (std::string_view(e.name) == "Editor")
            entry.methods = Listed({"static Message(string title, string message): void",
                                    "static RegisterActionPart(string name, ActionPartConfig Action): void",
                                    "static Translation(int langid, string name, string translation): void"});
        // A plug-in claims its action parts in the player.
        if (std::string_view(e.name) == "Player")
            entry.methods = {
                {"static RegisterActionPart(string name, Func<ActiveAction,ActionPart,bool> callback): void",
                 N(RegisterClosureActionPart)}};
        add(std::move(entry));
    }
    // The multicast lists, after the stored classes: a list value is the address of its vector, which
    // its copies share; a member takes the value's address.
    const struct {
        const char* list;
        const char* handler;
        const char* call;
    } kHandlerLists[] = {{"EventHandler", "Func<void>", "Call(): void"},
                         {"IEventHandler", "Func<int,void>", "Call(int a): void"},
                         {"IIEventHandler", "Func<int,int,void>", "Call(int a, int b): void"},
                         {"TextTextHookList", "TextTextHook", nullptr},
                         {"TextRenderHookList", "TextRenderHook", nullptr}};
    for (const auto& list : kHandlerLists) {
        std::vector<TMethodText> members = {{Keep(std::string("AddAssign(") + list.handler + " handler): void")},
                                            {Keep(std::string("SubAssign(") + list.handler + " handler): void")}};
        if (list.call) members.push_back({list.call});
        add({.name = list.list, .size = 8, .sort = TClassSort::Value, .methods = std::move(members)});
    }
    return classes;
}

// ---- turning the texts into records

// "Func<Regex, void>" reads as "Func<Regex,void>".
std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || (out.back() != ',' && out.back() != '<')) out += c;
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

uint64_t OperationCode(std::string_view text) {
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return std::stoul(std::string(text));
    static constexpr const char* kNames[] = {
#define MIR_CODE_NAME(name) #name,
        MIR_INSN_CODES(MIR_CODE_NAME)
#undef MIR_CODE_NAME
    };
    for (size_t code = 0; code < std::size(kNames); ++code)
        if (text == kNames[code]) return code;
    return 0;
}

// Parameters split at the commas outside angle brackets.
std::vector<std::string_view> Parameters(std::string_view list) {
    std::vector<std::string_view> out;
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] == '<') ++depth;
        if (i < list.size() && list[i] == '>') --depth;
        if (i == list.size() || (list[i] == ',' && depth == 0)) {
            const std::string_view parameter = Trim(list.substr(from, i - from));
            if (!parameter.empty()) out.push_back(parameter);
            from = i + 1;
        }
    }
    return out;
}

struct TStorage {
    std::deque<std::vector<NativeMethodInfo>> methods;
    std::deque<std::vector<NativePropertyInfo>> properties;
    std::deque<std::vector<NativeFieldInfo>> fields;
    std::deque<std::vector<NativeParamInfo>> params;
    std::deque<std::vector<const char*>> names;
    std::vector<NativeClassInfo> classes;
};

NativeMethodInfo MethodRecord(TStorage& storage, const char* owner, const TMethodText& text, bool overloaded) {
    std::string_view signature = text.signature;
    NativeMethodInfo record{};
    if (signature.starts_with("static ")) {
        record.isStatic = 1;
        signature.remove_prefix(7);
    }
    const size_t open = signature.find('('), close = signature.rfind(')');
    record.name = Keep(std::string(signature.substr(0, open)));
    std::string_view rest = Trim(signature.substr(close + 1));
    uint64_t code = 0;
    // The code's bracket follows a space; an array result's brackets do not.
    if (size_t bracket = rest.find(" ["); bracket != std::string::npos) {
        ++bracket;
        code = OperationCode(rest.substr(bracket + 1, rest.find(']') - bracket - 1));
        rest = Trim(rest.substr(0, bracket));
    }
    record.resultType = StaticTypeIndex(Trim(rest.substr(1)));
    std::vector<NativeParamInfo>& params = storage.params.emplace_back();
    std::vector<const char*>& names = storage.names.emplace_back();
    for (const std::string_view parameter : Parameters(signature.substr(open + 1, close - open - 1))) {
        // A parameter is a type alone, or a type and a name.
        int32_t type = StaticTypeIndex(parameter);
        const char* name = nullptr;
        if (type < 0) {
            const size_t space = parameter.rfind(' ');
            type = StaticTypeIndex(parameter.substr(0, space));
            name = Keep(std::string(parameter.substr(space + 1)));
        }
        params.push_back({name ? name : "", type});
        if (name) names.push_back(name);
    }
    params.push_back({nullptr, 0});
    record.params = params.data();
    record.paramNames = !names.empty() && names.size() + 1 == params.size() ? names.data() : nullptr;
    if (code != 0) record.entry = code;
    else if (text.entry) record.entry = reinterpret_cast<uint64_t>(text.entry);
    else record.entry = reinterpret_cast<uint64_t>(MemberNative(owner, record.name, params.data(), overloaded));
    return record;
}

NativePropertyInfo PropertyRecord(const char* owner, TClassSort sort, const TPropertyText& text) {
    std::string_view signature = text.signature;
    NativePropertyInfo record{};
    if (signature.starts_with("static ")) {
        record.isStatic = 1;
        signature.remove_prefix(7);
    }
    const size_t colon = signature.find(':');
    record.name = Keep(std::string(signature.substr(0, colon)));
    record.type = StaticTypeIndex(Trim(signature.substr(colon + 1)));
    record.objectReceiver = sort == TClassSort::Reference && !record.isStatic ? 1 : 0;
    const std::string qualified = std::string(owner) + "::" + record.name;
    record.getter = text.getter ? text.getter : NotBuiltNative(Keep(qualified));
    record.setter = text.setter ? text.setter : text.settable ? NotBuiltNative(Keep(qualified + "=")) : nullptr;
    return record;
}

std::string_view MethodName(const TMethodText& method) {
    std::string_view signature = method.signature;
    if (signature.starts_with("static ")) signature.remove_prefix(7);
    return signature.substr(0, signature.find('('));
}

// How many of the class's methods bear each name: an overloaded one's
// native is looked up by its parameters too.
std::unordered_map<std::string_view, int32_t> MethodNameCounts(const TClassText& owner) {
    std::unordered_map<std::string_view, int32_t> counts;
    for (const TMethodText& method : owner.methods) ++counts[MethodName(method)];
    return counts;
}

void AddClassRecords(TStorage& made, const TClassText& text) {
    std::vector<NativeMethodInfo>& methods = made.methods.emplace_back();
    const std::unordered_map<std::string_view, int32_t> counts = MethodNameCounts(text);
    for (const TMethodText& method : text.methods)
        methods.push_back(MethodRecord(made, text.name, method, counts.at(MethodName(method)) > 1));
    methods.push_back({});
    std::vector<NativePropertyInfo>& properties = made.properties.emplace_back();
    for (const TPropertyText& property : text.properties)
        properties.push_back(PropertyRecord(text.name, text.sort, property));
    properties.push_back({});
    std::vector<NativeFieldInfo>& fields = made.fields.emplace_back();
    for (const TFieldText& field : text.fields) fields.push_back({field.name, StaticTypeIndex(field.type), field.offset});
    fields.push_back({});
    made.classes.push_back({text.name, text.size, text.destroy, text.clone, text.assign, methods.data(),
                            properties.data(), fields.data(), text.base, nullptr, text.nativePointer,
                            text.callbackInterface});
}

// The byte kind's members, outside the index (whose classes and their order
// are fixed): its comparisons as inline codes, its text the signed form.
const NativeClassInfo& ByteKindEntry() {
    static const TStorage storage = [] {
        TStorage made;
        AddClassRecords(made, {.name = "byte",
                               .methods = {{"static Eq(byte, byte): bool [EQS]"},
                                           {"static Neq(byte, byte): bool [NES]"},
                                           {"static ToString(byte b): string", N(TF::Byte)}}});
        return made;
    }();
    return storage.classes.front();
}

const TStorage& Built() {
    static const TStorage storage = [] {
        TStorage made;
        for (const TClassText& text : ClassTexts()) AddClassRecords(made, text);
        return made;
    }();
    return storage;
}

// Takes the class's methods of the name out of its list; they stay alive,
// as trees checked before may point at them.
void SetAsideMethods(ClassDef& owner, const char* name) {
    const int16_t symbol = InternSymbol(name);
    std::vector<FunctionDef*>& methods = owner.methods;
    for (auto at = methods.begin(); at != methods.end();) {
        if ((*at)->name != symbol) {
            ++at;
            continue;
        }
        engine_api_standin::Kept().nodes.emplace_back(*at);
        at = methods.erase(at);
    }
}

// An enum value prints as its number and compares as one: the enums'
// ToString, Eq and Neq are int's (the checker holds both sides of a
// comparison to one enum).
void RegisterEnumMembers() {
    ClassDef* const* enums = KindClassTable().Find(kTypeEnum);
    ClassDef* const* ints = KindClassTable().Find(kTypeInt);
    if (!enums || !ints) return;
    const struct {
        const char* name;
        std::vector<bpType> args;
    } kBorrowed[] = {
        {"ToString", {bpType(kTypeEnum), StringType}},
        {"Eq", {bpType(kTypeEnum), bpType(kTypeEnum), BoolType}},
        {"Neq", {bpType(kTypeEnum), bpType(kTypeEnum), BoolType}},
    };
    for (const auto& borrowed : kBorrowed) {
        const int16_t name = InternSymbol(borrowed.name);
        for (const FunctionDef* method : (*ints)->methods) {
            if (method->name != name || method->type.args.size() != borrowed.args.size()) continue;
            auto* made = new FunctionDef(name, method->nativeEntry, borrowed.args.back());
            made->type.args = borrowed.args;
            made->returnType = bpType();
            made->functionKind = method->functionKind;
            made->owner = *enums;
            (*enums)->methods.push_back(made);
            break;
        }
    }
    // Index(name) takes the enumeration the call names, which the call
    // passes first (EnumNames.h); a name it lacks gives -1.
    auto* index = new FunctionDef(kSymIndex, reinterpret_cast<void*>(&ScriptEnumIndex), bpType(kTypeEnum));
    index->type = bpType(kTypeFuncPtr);
    index->type.args = {StringType, bpType(kTypeEnum)};
    index->returnType = bpType();
    index->isStatic = 1;
    index->owner = *enums;
    (*enums)->methods.push_back(index);
}

} // namespace

std::span<const NativeClassInfo> NativeClassTable() { return Built().classes; }

void* MemberNative(const char* owner, const char* name, const NativeParamInfo* params, bool overloaded) {
    const std::string qualified = std::string(owner) + "::" + name;
    std::string typed = qualified + "(";
    for (const NativeParamInfo* param = params; param && param->text; ++param) {
        if (typed.back() != '(') typed += ',';
        typed += WithoutSpaces(kTypeTexts[param->type]);
    }
    typed += ")";
    if (void* entry = FindRuntimeNative(typed.c_str())) return entry;
    if (!overloaded)
        if (void* entry = FindRuntimeNative(qualified.c_str())) return entry;
    return NotBuiltNative((overloaded ? typed : qualified).c_str());
}

const NativeClassInfo* FindNativeClass(const char* name) {
    for (const NativeClassInfo& entry : NativeClassTable())
        if (std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}

int32_t StaticTypeIndex(std::string_view text) {
    // Every native's parameters and result are looked up here while the
    // table is built: the texts are read into a table once.
    // A text without spaces, as most are, is looked up as it stands.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Indexes = std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>>;
    static const Indexes indexes = [] {
        Indexes made;
        for (int32_t i = 0; i < kStaticTypeCount; ++i) made.emplace(WithoutSpaces(kTypeTexts[i]), i);
        return made;
    }();
    const auto found =
        text.find(' ') == std::string_view::npos ? indexes.find(text) : indexes.find(WithoutSpaces(text));
    return found != indexes.end() ? found->second : -1;
}

namespace {

// Every counted script object's own count, on "object": every class that
// names no base, or whose bases end, has it as its root and reaches it.
void DeclareObjectRefcount() {
    ClassDef* const* objects = BuiltinClassTable().Find(kSymObject);
    if (objects == nullptr || *objects == nullptr) return;
    const int16_t name = InternSymbol("Refcount");
    for (const FieldDef* field : (*objects)->fields)
        if (field != nullptr && field->name == name) return;
    auto* property = new FieldDef();
    property->owner = *objects;
    property->name = name;
    property->type = bpType(kTypeInt);
    property->nativeGetter = reinterpret_cast<void*>(&ScriptObjectRefcount);
    property->isReadOnly = 1;
    property->isInstance = 1;
    (*objects)->fields.push_back(property);
}

// object's ToString, listed with object's methods but kept out of its
// member table (the checker reaches it for a class that writes none): a
// class's own ToString stays a method of its own, which the native finds
// when it runs.
void DeclareObjectText() {
    ClassDef* const* objects = BuiltinClassTable().Find(kSymObject);
    if (objects == nullptr || *objects == nullptr) return;
    for (const FunctionDef* method : (*objects)->methods)
        if (method != nullptr && method->name == kSymToString) return;
    auto* text = new FunctionDef(kSymToString, reinterpret_cast<void*>(&ScriptObjectToString), StringType);
    text->type = bpType(kTypeFuncPtr);
    text->type.args = {StringType};
    text->returnType = bpType();
    text->functionKind = kFunctionNativeMethod;
    text->owner = *objects;
    CompileContext context;
    context.isLibraryUnit = true;
    text->ResolveSignature(context);
    (*objects)->methods.push_back(text);
}

// IntPtr's ToString: the same text a string built with the address gives.
// The first stage has declared the class already, so its members are
// collected again with the new one.
void AddPointerText() {
    ClassDef* const* pointers = KindClassTable().Find(kTypeIntPtr);
    if (pointers == nullptr || *pointers == nullptr) return;
    ClassDef& owner = **pointers;
    engine_api_standin::AddMethod(owner, "ToString", reinterpret_cast<uintptr_t>(&TextForms::Pointer), StringType,
                                  {});
    if (owner.isDeclared == 0) return;
    CompileContext context;
    context.isLibraryUnit = true;
    for (FunctionDef* method : owner.methods) method->ResolveSignature(context);
    owner.members.Clear();
    owner.CollectMembers(context);
}

} // namespace

void RegisterScriptApi() {
    static const bool registered = [] {
        engine_api_standin::DebugStackReader() = reinterpret_cast<void*>(&DebugGetStack);
        RegisterEngineApi();
        DeclareObjectRefcount();
        DeclareObjectText();
        const struct {
            const char* name;
            uint8_t kind;
        } kKinds[] = {{"int", kTypeInt},       {"long", kTypeLong}, {"float", kTypeFloat},
                      {"double", kTypeDouble}, {"bool", kTypeBool}, {"char", kTypeChar}};
        for (const auto& kind : kKinds) RegisterNativeKindClass(*FindNativeClass(kind.name), kind.kind);
        RegisterNativeKindClass(*FindNativeClass("range"), kTypeRange);
        RegisterNativeKindClass(ByteKindEntry(), kTypeByte);
        // Strings keep their first members (Len a method) and gain the
        // index's natives.
        if (ClassDef** strings = KindClassTable().Find(kTypeString)) {
            // The index's AddAssign and Add pairs (a text or a character
            // appended) and IndexOf pair (from the start or from an offset)
            // replace the first ones, which take a text only.
            SetAsideMethods(**strings, "AddAssign");
            SetAsideMethods(**strings, "Add");
            SetAsideMethods(**strings, "IndexOf");
            AddNativeKindMembers(**strings, *FindNativeClass("string"), kTypeString, {"CleanUp", "Clone"});
            AddNativeConstructors(**strings, *FindNativeClass("string"));
        }
        AddPointerText();
        if (ClassDef** wide = BuiltinClassTable().Find(kSymWstring)) {
            AddNativeKindMembers(**wide, *FindNativeClass("wstring"), kTypeStruct,
                                 {"CleanUp", "Clone", "Assign"});
            AddNativeConstructors(**wide, *FindNativeClass("wstring"));
            // Members, statics and elements copy and release the word of
            // the text's address through these.
            (*wide)->valueRelease = &ScriptWideRelease;
            (*wide)->valueClone = &ScriptWideCloneInto;
            (*wide)->valueAssign = &ScriptWideAssignInto;
            // Wide literals reach the class through their shared type,
            // never through a resolution that would declare it.
            CompileContext context;
            context.isLibraryUnit = true;
            (*wide)->CheckDeclaration(context);
        }
        RegisterNativeEnums(kEaseEnum);
        RegisterEnumMembers();
        CompileContext context;
        context.isLibraryUnit = true;
        if (ClassDef* const* enums = KindClassTable().Find(kTypeEnum)) (*enums)->CheckDeclaration(context);
        const char* const kDeclared[] = {"Math", "vec2", "vec3", "vec4", "point", "rect", "path", "sprite", "text", "mat3", "mat4", "Regex", "DateTime",
                                 "Directory", "File", "Shader", "Framebuffer", "Buffer", "Tween", "Picture",
                                 "Graphics", "JsonDocument", "JsonObject", "Json", "Network", "DynLib",
                                 "EventHandler", "IEventHandler", "IIEventHandler", "APConfigLink",
                                 "APConfigIntegers", "APConfigInteger", "APConfigLinkP", "APConfigLinkS",
                                 "ActionPartConfig", "Editor"};
        // All are declared before any is checked: a member's type may name
        // a class later in the list (vec2's Point gives a point).
        for (const char* name : kDeclared) RegisterNativeClasses({FindNativeClass(name), 1});
        for (const char* name : kDeclared)
            if (ClassDef** made = BuiltinClassTable().Find(InternSymbol(name))) (*made)->CheckDeclaration(context);
        return true;
    }();
    (void)registered;
}
