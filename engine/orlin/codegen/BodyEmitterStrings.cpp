// Strings and wide texts in function bodies: literals, appends, assignments
// and the built-in methods and natives of texts.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/runtime/TextForms.h"
#include "orlin/runtime/TextNatives.h"

#include <string_view>

namespace orlin_body {

namespace {

// What a + b appends to a text: another text or one character.
bool IsAppendable(uint8_t kind) { return IsTextKind(kind) || kind == kTypeChar; }

} // namespace

// A literal text without interpolations.
StringNode* BodyEmitter::PlainLiteral(INode* node) {
    if (!node || node->tag != kTagStringNode) return nullptr;
    auto* literal = static_cast<StringNode*>(node);
    return literal->parts.empty() && !literal->isWide ? literal : nullptr;
}

// Whether the value is a text the statement makes of its own (a
// literal, an empty text, a sum of texts), which no other value shares.
bool BodyEmitter::MadeText(INode* node) {
    if (!node) return false;
    if (node->tag == kTagStringNode || node->tag == kTagDefaultNode) return true;
    if (node->tag == kTagNewNode) return static_cast<NewNode*>(node)->args.empty();
    if (node->tag != kTagFunctionCallNode) return false;
    auto* call = static_cast<FunctionCallNode*>(node);
    if (!call->callee || call->callee->tag != kTagIndexNode || call->args.size() != 1) return false;
    auto* access = static_cast<IndexNode*>(call->callee);
    FunctionDef* target = Chosen(access->member);
    return access->isMember && target && SymbolName(target->name) == std::string_view("Add") &&
           IsTextKind(KindOf(access->object)) && IsAppendable(KindOf(call->args[0]));
}

// A string value: owned when the statement made it (a literal, a sum, a
// call's result), else borrowed from its holder.
bool BodyEmitter::StringValue(INode* node, MIR_op_t& out, bool& owned) {
    owned = true;
    if (!node) return Refuse(node, "a missing value");
    const uint8_t kind = KindOf(node);
    if (node->tag == kTagFunctionCallNode && static_cast<FunctionCallNode*>(node)->ctorCall && IsTextKind(kind))
        node = static_cast<FunctionCallNode*>(node)->ctorCall;
    if (node->tag == kTagDefaultNode || (node->tag == kTagNewNode && static_cast<NewNode*>(node)->args.empty())) {
        out = NewTemporary(kind);
        InitText(kind, out);
        return true;
    }
    if (node->tag == kTagNewNode && IsCharacterArgument(static_cast<NewNode*>(node)))
        return TextFromCharacters(static_cast<NewNode*>(node), kind, out);
    if (node->tag == kTagNewNode && kind == kTypeWideText) return WideFromString(static_cast<NewNode*>(node), out);
    if (node->tag == kTagNewNode && kind == kTypeString) return StringFromAddress(static_cast<NewNode*>(node), out);
    if (node->tag == kTagStringNode) return StringLiteral(static_cast<StringNode*>(node), out);
    // A text cast to its own type (the check made any other value its text).
    if (node->tag == kTagAsNode && !static_cast<AsNode*>(node)->unboxes)
        return StringValue(static_cast<AsNode*>(node)->init, out, owned);
    if (node->tag == kTagIndexNode && !static_cast<IndexNode*>(node)->isMember &&
        !IsArrayAccess(static_cast<IndexNode*>(node)) && MemberFunction(static_cast<IndexNode*>(node)->member))
        return IndexerRead(static_cast<IndexNode*>(node), &out);
    if (node->tag == kTagFunctionCallNode) return Call(static_cast<FunctionCallNode*>(node), &out);
    if (node->tag == kTagTernaryNode) return HeldTernary(static_cast<TernaryNode*>(node), out, kind);
    if (IndexNode* access = PropertyAccess(node)) return PropertyCall(access, nullptr, &out);
    owned = false;
    Place place;
    if (!PlaceOf(node, place)) return false;
    if (!IsTextKind(place.kind)) return Refuse(node, "this string value");
    out = Load(place);
    return true;
}

// The text up to the first interpolation, then each part appended; a
// wide literal's through the "wstring::" entries only.
bool BodyEmitter::StringLiteral(StringNode* node, MIR_op_t& out) {
    const uint8_t kind = node->isWide ? kTypeWideText : kTypeString;
    out = NewTemporary(kind);
    if (node->text.empty()) InitText(kind, out);
    else if (node->isWide) CallEntry("wstring::InitChar", &ScriptWideInitChar, MIR_T_P, {TextOperand(node->text)}, out);
    else CallEntry("string::InitChar", &ScriptStringInitChar, MIR_T_P, {TextOperand(node->text)}, out);
    // A formatted part is the check's call of ToString with the format.
    for (INode* part : node->parts)
        if (!AppendString(out, part, kind)) return false;
    return true;
}

// wstring(s): the characters of the string's UTF-8 bytes.
bool BodyEmitter::WideFromString(NewNode* node, MIR_op_t& out) {
    if (node->args.size() != 1 || KindOf(node->args[0]) != kTypeString) return Refuse(node, "this wide string");
    MIR_op_t text;
    bool owned;
    if (!StringValue(node->args[0], text, owned)) return false;
    out = NewTemporary(kTypeWideText);
    CallEntry("wstring::Init(string)", &ScriptWideFromString, MIR_T_P, {text}, out);
    return true;
}

bool BodyEmitter::IsCharacterArgument(NewNode* node) {
    if (node->args.size() != 1 || !node->args[0]) return false;
    const bpType* type = node->args[0]->GetType();
    return type && type->kind == kTypeArray && type->classDef && type->classDef->isArray &&
           type->classDef->elementType.kind == kTypeChar;
}

// A text of a char[]'s characters (a string's as UTF-8).
bool BodyEmitter::TextFromCharacters(NewNode* node, uint8_t kind, MIR_op_t& out) {
    MIR_op_t characters;
    if (!NativeArgument(node->args[0], *node->args[0]->GetType(), characters)) return false;
    out = NewTemporary(kind);
    if (kind == kTypeWideText)
        CallEntry("wstring::Init(char[])", &TextNatives::WideScript::FromCharArray, MIR_T_P, {characters}, out);
    else
        CallEntry("string::Init(char[])", &TextNatives::Script::FromCharArray, MIR_T_P, {characters}, out);
    return true;
}

// string(address): the bytes up to the first zero; null gives the
// empty text.
bool BodyEmitter::StringFromAddress(NewNode* node, MIR_op_t& out) {
    if (node->args.size() != 1 || KindOf(node->args[0]) != kTypeIntPtr) return Refuse(node, "this string");
    MIR_op_t address;
    if (!Value(node->args[0], address)) return false;
    out = NewTemporary(kTypeString);
    CallEntry("string::Init(IntPtr)", &ScriptStringInitChar, MIR_T_P, {address}, out);
    return true;
}

// The int of a call "i.ToString()" without a format, or null.
INode* BodyEmitter::IntOfToString(INode* value) {
    if (!value || value->tag != kTagFunctionCallNode) return nullptr;
    auto* call = static_cast<FunctionCallNode*>(value);
    if (!call->args.empty() || !call->callee || call->callee->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(call->callee);
    const FunctionDef* target = access->isMember ? Chosen(access->member) : nullptr;
    if (!target || target->functionKind != kFunctionNativeMethod || std::string_view(SymbolName(target->name)) != "ToString")
        return nullptr;
    return KindOf(access->object) == kTypeInt ? access->object : nullptr;
}

// Appends the value's text to the text of the kind in the register.
// A literal's text and parts go straight into it; a string appended to
// a wide one is decoded from UTF-8.
bool BodyEmitter::AppendString(MIR_op_t target, INode* value, uint8_t kind) {
    const bool wide = kind == kTypeWideText;
    if (value && value->tag == kTagStringNode && (wide || !static_cast<StringNode*>(value)->isWide)) {
        auto* literal = static_cast<StringNode*>(value);
        if (!literal->text.empty() && wide)
            CallEntry("wstring::AddAssignChar", &ScriptWideAddAssignChar, MIR_T_UNDEF,
                      {target, TextOperand(literal->text)});
        else if (!literal->text.empty())
            CallEntry("string::AddAssignChar", &ScriptStringAddAssignChar, MIR_T_UNDEF,
                      {target, TextOperand(literal->text)});
        for (INode* part : literal->parts)
            if (!AppendString(target, part, kind)) return false;
        return true;
    }
    // An int's text (an interpolated int) goes straight onto a string's
    // end, without a text of its own.
    if (INode* number = wide ? nullptr : IntOfToString(value)) {
        MIR_op_t digits;
        if (!Value(number, digits)) return false;
        CallEntry("string::AddAssign(int)", &ScriptStringAddAssignInt, MIR_T_UNDEF, {target, digits}, MIR_op_t{},
                  {MIR_T_P, MIR_T_I32});
        return true;
    }
    const uint8_t partKind = KindOf(value);
    if (!IsTextKind(partKind) || (!wide && partKind == kTypeWideText)) return Refuse(value, "this appended value");
    MIR_op_t more;
    bool owned;
    if (!StringValue(value, more, owned)) return false;
    if (!wide) CallEntry("string::AddAssign", &ScriptStringAddAssign, MIR_T_UNDEF, {target, more});
    else if (partKind == kTypeString)
        CallEntry("wstring::AddAssign(string)", &ScriptWideAddAssignString, MIR_T_UNDEF, {target, more});
    else CallEntry("wstring::AddAssign", &ScriptWideAddAssign, MIR_T_UNDEF, {target, more});
    return true;
}

// A character appended: a string gets its UTF-8 bytes (none for 0), a
// wide string the character itself.
bool BodyEmitter::AppendCharacter(MIR_op_t target, INode* value, uint8_t kind) {
    MIR_op_t code;
    if (!Value(value, code)) return false;
    using WideAppend = void (*)(std::u32string*, int32_t);
    using NarrowAppend = void (*)(std::string*, int32_t);
    if (kind == kTypeWideText)
        CallEntry("wstring::AddAssign(char)", static_cast<WideAppend>(&TextNatives::WideScript::AddAssignCode),
                  MIR_T_UNDEF, {target, code}, MIR_op_t{}, {MIR_T_P, MIR_T_I32});
    else
        CallEntry("string::AddAssign(char)", static_cast<NarrowAppend>(&TextNatives::Script::AddAssignCode),
                  MIR_T_UNDEF, {target, code}, MIR_op_t{}, {MIR_T_P, MIR_T_I32});
    return true;
}

// What a + b and a += b append to a's text: a character or a text.
bool BodyEmitter::AppendPart(MIR_op_t target, INode* value, uint8_t kind) {
    if (KindOf(value) == kTypeChar) return AppendCharacter(target, value, kind);
    return AppendString(target, value, kind);
}

// The holder's old text is freed once the new one is stored.
bool BodyEmitter::AssignString(const Place& place, INode* value) {
    MIR_op_t text;
    bool owned;
    if (!StringValue(value, text, owned)) return false;
    text = HoldString(text, owned, place.kind);
    const MIR_op_t old = m_c.Reg(m_c.NewRegister(MIR_T_I64, "s", false));
    Append(MIR_MOV, {old, Load(place)});
    Store(place, text);
    FreeText(place.kind, old);
    return true;
}

// P += v of a text property: the getter's text copied, v appended to
// the copy, the copy given to the setter (the receiver evaluated once).
bool BodyEmitter::TextPropertyAppend(FunctionCallNode* call, IndexNode* property) {
    const uint8_t kind = KindOf(property);
    if (!IsTextKind(kind)) return Refuse(call, "this string assignment");
    MIR_op_t receiver, current;
    bool hasReceiver;
    if (!PropertyReceiver(property, receiver, hasReceiver)) return false;
    const MIR_op_t* self = hasReceiver ? &receiver : nullptr;
    if (!AccessorCall(property, false, self, {}, nullptr, &current)) return false;
    const MIR_op_t sum = NewTemporary(kind);
    Append(MIR_MOV, {sum, HoldString(current, false, kind)});
    UniqueText(kind, sum);
    if (!AppendPart(sum, call->args[0], kind)) return false;
    const std::vector<MIR_op_t> values{sum};
    return AccessorCall(property, true, self, {}, &values, nullptr);
}

// The methods of the string class.
bool BodyEmitter::StringMethod(FunctionCallNode* call, IndexNode* access, const std::string& name, MIR_op_t* out) {
    if (name == "Assign" || name == "AddAssign") {
        if (call->args.size() != 1) return Refuse(call, "this string assignment");
        const auto update = [&](const Place& place) {
            if (!IsTextKind(place.kind)) return Refuse(call, "this string assignment");
            if (name == "Assign") return AssignString(place, call->args[0]);
            const MIR_op_t text = place.base ? Load(place) : m_c.Reg(place.reg);
            UniqueText(place.kind, text);
            if (place.base) Store(place, text);
            return AppendPart(text, call->args[0], place.kind);
        };
        if (IndexNode* property = PropertyAccess(access->object); property && name == "AddAssign")
            return TextPropertyAppend(call, property);
        // A member of a struct-valued property: changed in the getter's
        // copy, which the setter takes back.
        if (IndexNode* property = StructPropertyOf(access->object))
            return PropertyMemberUpdate(InstanceField(access->object), property, update);
        Place place;
        return PlaceOf(access->object, place) && update(place);
    }
    const uint8_t kind = KindOf(access->object);
    // a + b of texts, or of a text and a character: a's text (or a's
    // own temporary) made the sum's own, then b appended.
    if (name == "Add" && call->args.size() == 1 && IsAppendable(KindOf(call->args[0]))) {
        MIR_op_t self;
        bool owned;
        if (!StringValue(access->object, self, owned)) return false;
        MIR_op_t sum = self;
        if (!owned) {
            sum = NewTemporary(kind);
            const MIR_op_t copy = HoldString(self, false, kind);
            Append(MIR_MOV, {sum, copy});
        }
        // An owned value may still share its text (a function's result
        // that is a field's, say); a literal's or a sum's is its own.
        if (!owned || !MadeText(access->object)) UniqueText(kind, sum);
        if (out) *out = sum;
        return AppendPart(sum, call->args[0], kind);
    }
    FunctionDef* target = Chosen(access->member);
    if (target && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000) return StringNative(call, access, target, out);
    if (kind != kTypeString) return Refuse(call, "this string method");
    MIR_op_t self;
    bool owned;
    if (!StringValue(access->object, self, owned)) return false;
    std::vector<MIR_op_t> args{self};
    for (INode* arg : call->args) {
        MIR_op_t value;
        if (!Value(arg, value)) return false;
        args.push_back(value);
    }
    const MIR_op_t number = m_c.Reg(NewRegister(kTypeInt));
    if (name == "Eq" && args.size() == 2) {
        CallEntry("string::Eq", &ScriptStringEq, MIR_T_I32, args, number, {MIR_T_P, MIR_T_P});
    } else if (name == "Len" && args.size() == 1) {
        CallEntry("string::Len", &ScriptStringLen, MIR_T_I32, args, number, {MIR_T_P});
    } else if (name == "IndexOf" && args.size() == 2) {
        CallEntry("string::IndexOf", &ScriptStringIndexOf, MIR_T_I32, args, number, {MIR_T_P, MIR_T_P});
    } else if (name == "Substring" && args.size() == 3) {
        const MIR_op_t part = NewTemporary(kTypeString);
        // A start outside the text gives the empty text, a negative
        // count the rest.
        CallEntry("string::Substring", &TextNatives::Script::Substring, MIR_T_P, args, part,
                  {MIR_T_P, MIR_T_I32, MIR_T_I32});
        if (out) *out = part;
        return true;
    } else {
        return Refuse(call, "this string method");
    }
    if (out) *out = number;
    return true;
}

// A variable, a member variable or an array element: a holder whose
// text an in-place change writes.
bool BodyEmitter::HoldsText(INode* node) {
    if (!node) return false;
    if (node->tag == kTagVarNode) return true;
    if (node->tag != kTagIndexNode) return false;
    auto* access = static_cast<IndexNode*>(node);
    if (IsArrayAccess(access)) return KindOf(access->index) != kTypeRange;
    return access->isMember && access->member && access->member->tag == kTagVariableDef;
}

// A native method of strings: the string first, then the arguments as
// its signature types them. One that changes the string in place gets
// a text of the variable's own first (an empty one may be none yet).
bool BodyEmitter::StringNative(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
    const std::vector<bpType>& signature = target->type.args;
    if (signature.size() != call->args.size() + 2) return Refuse(call, "this call");
    MIR_op_t self;
    if (signature.back().kind == kTypeVoid && HoldsText(access->object)) {
        Place place;
        if (!PlaceOf(access->object, place) || !IsTextKind(place.kind)) return Refuse(call, "this string change");
        self = place.base ? Load(place) : m_c.Reg(place.reg);
        UniqueText(place.kind, self);
        if (place.base) Store(place, self);
    } else if (signature.back().kind == kTypeVoid) {
        // A literal, a result: the change goes to a copy of its own,
        // which the statement drops.
        bool owned;
        if (!StringValue(access->object, self, owned)) return false;
        const uint8_t kind = KindOf(access->object);
        if (!owned) {
            const MIR_op_t copy = NewTemporary(kind);
            Append(MIR_MOV, {copy, HoldString(self, false, kind)});
            self = copy;
        }
        UniqueText(kind, self);
    } else {
        bool owned;
        if (!StringValue(access->object, self, owned)) return false;
    }
    const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
        if (i == 0) {
            value = self;
            passed = MIR_T_P;
            return true;
        }
        if (!NativeArgument(call->args[i - 1], signature[i], value)) return false;
        passed = IsScalarKind(signature[i].kind) ? ValueTypeOf(signature[i]) : MIR_T_P;
        return true;
    };
    return CallByAddress(call, QualifiedFunctionName(target).c_str(), target->nativeEntry, signature.back(), argument,
                         out, 1);
}

// A native property of a string, read with the string.
bool BodyEmitter::StringProperty(IndexNode* access, FieldDef* property, MIR_op_t* out) {
    const bpType& type = property->type;
    const uint8_t kind = CodeKind(&type);
    const ClassDef* structResult = StructLayout(&type);
    if (!IsScalarKind(kind) && !IsTextKind(kind) && !structResult) return Refuse(access, "properties of this kind");
    MIR_op_t self;
    bool owned;
    if (!StringValue(access->object, self, owned)) return false;
    const char* owner = KindOf(access->object) == kTypeWideText ? "wstring::" : "string::";
    const char* name = ScriptLiteralText(owner + std::string(SymbolName(property->name)));
    // A struct result (the text's range) is written into bytes of the
    // statement given first.
    if (structResult) {
        const MIR_op_t bytes = m_c.Reg(NewStructTemporary(structResult));
        CallEntry(name, property->nativeGetter, MIR_T_UNDEF, {bytes, self});
        if (out) *out = bytes;
        return true;
    }
    const MIR_op_t result = IsTextKind(kind) ? NewTemporary(kind) : m_c.Reg(NewRegister(kind));
    CallEntry(name, property->nativeGetter, ValueTypeOf(type), {self}, result);
    if (out) *out = result;
    return true;
}

// The text of an int, long, float, double, bool or char, owned by the
// statement; an int, long or float may take a format.
bool BodyEmitter::ScalarToString(FunctionCallNode* call, IndexNode* access, uint8_t kind, MIR_op_t* out) {
    if (call->args.size() > 1) return Refuse(call, "this conversion");
    MIR_op_t value;
    if (!Value(access->object, value)) return false;
    const MIR_op_t text = NewTemporary(kTypeString);
    if (call->args.size() == 1) {
        MIR_op_t format;
        bool owned;
        if (!StringValue(call->args[0], format, owned)) return false;
        if (kind == kTypeFloat)
            CallEntry("float::ToString(format)", &TextForms::FloatFormatted, MIR_T_P, {value, format}, text, {MIR_T_F, MIR_T_P});
        else if (kind == kTypeLong)
            CallEntry("long::ToString(format)", &TextForms::LongFormatted, MIR_T_P, {value, format}, text, {MIR_T_I64, MIR_T_P});
        else if (kind == kTypeInt)
            CallEntry("int::ToString(format)", &TextForms::IntFormatted, MIR_T_P, {value, format}, text, {MIR_T_I32, MIR_T_P});
        else
            return Refuse(call, "this conversion");
        if (out) *out = text;
        return true;
    }
    if (kind == kTypeFloat) CallEntry("float::ToString", &ScriptFloatToString, MIR_T_P, {value}, text, {MIR_T_F});
    else if (kind == kTypeDouble) CallEntry("double::ToString", &ScriptDoubleToString, MIR_T_P, {value}, text, {MIR_T_D});
    else if (kind == kTypeLong) CallEntry("long::ToString", &ScriptLongToString, MIR_T_P, {value}, text, {MIR_T_I64});
    else if (kind == kTypeBool) CallEntry("bool::ToString", &ScriptBoolToString, MIR_T_P, {value}, text, {MIR_T_I32});
    else if (kind == kTypeChar) CallEntry("char::ToString", &TextForms::Char, MIR_T_P, {value}, text, {MIR_T_I32});
    else CallEntry("int::ToString", &ScriptIntToString, MIR_T_P, {value}, text, {MIR_T_I32});
    if (out) *out = text;
    return true;
}

} // namespace orlin_body
