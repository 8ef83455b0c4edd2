// The field enum's entries filtered by a tween's value type and by the
// table of the object the block works on.

#include "blocks/BlockEnumChoices.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/codegen/DataTableClasses.h"

namespace {

// Builds the choice list for an enum input of a block, in the order of the enum's entries. For the
// TesField enum, entries are dropped unless they fit the value type of the block's tween function
// and the table of the object linked to its object input; either filter falls back to kNoFilter
// when it cannot be determined.
constexpr int32_t kNoFilter = -2;

// The field type a tween of the block's function drives: 4 float, 13
// point, 1 int.
int32_t TweenFieldType(const std::string& func) {
    if (func == "to(TesObj,TesField,float,float,Ease,void)") return 4;
    if (func == "to(TesObj,TesField,point,float,Ease,void)") return 13;
    if (func == "to(TesObj,TesField,int,float,Ease,void)") return 1;
    return kNoFilter;
}

// Walks from the class up through its bases and takes the first one that belongs to a table, so a
// derived class gets the table of its nearest such base. A null class gives no filter.
int32_t TableOfClass(const ClassDef* c, const std::vector<TTesFieldEntry>& fields) {
    for (; c != nullptr; c = c->baseClass)
        for (const TTesFieldEntry& field : fields)
            if (DataTableClass(field.table) == c) return field.table;
    return kNoFilter;
}

// The table of the object fed to the block's object input, when any.
int32_t FedTable(const BlocksEditor& records, const BlockEditor& block, const std::vector<TTesFieldEntry>& fields) {
    // An exec call takes its object one input later than the other kinds.
    const int32_t objectInput = block.Kind() == BlockKindExecCall ? 1 : 0;
    for (const BlockConnection& record : block.config.inConnections) {
        if (record.pin != objectInput) continue;
        const BlockEditor* source = records.FindBlock(record.target);
        // The cast turns a negative pin into a huge number, so this one test refuses both ends of
        // the range.
        if (source == nullptr || size_t(record.targetPin) >= source->config.OutputCount()) return kNoFilter;
        const BlockPin& output = source->config.OutputAt(size_t(record.targetPin));
        return output.type != nullptr ? TableOfClass(output.type->classDef, fields) : kNoFilter;
    }
    return kNoFilter;
}

bool Passes(int32_t value, int32_t filter) {
    return filter == kNoFilter || value == filter;
}

} // namespace

std::vector<BlockChoice> EnumChoices(const BlocksEditor& records, BlockEditor& block, int32_t pin, int32_t& selected) {
    selected = -1;
    std::vector<BlockChoice> choices;
    if (pin < 0 || size_t(pin) >= block.config.InputCount()) return choices;
    const BlockPin& input = block.config.InputAt(size_t(pin));
    const EnumDef* definition = input.type != nullptr ? input.type->enumDef : nullptr;
    if (definition == nullptr) return choices;
    const std::vector<TTesFieldEntry>& fields = TesFieldEntries();
    const char* enumName = SymbolName(definition->name);
    // Entry i is matched with fields[i] by position alone, so equal sizes are required before any
    // filtering; otherwise the list is shown whole.
    const bool fieldEnum = enumName != nullptr && std::string(enumName) == "TesField" &&
                           fields.size() == definition->entries.size();
    const int32_t fieldType = TweenFieldType(block.config.funcName);
    const int32_t table = fieldEnum ? FedTable(records, block, fields) : kNoFilter;
    const PinDefault* stored = block.config.GetDefault(pin);
    for (size_t i = 0; i < definition->entries.size(); ++i) {
        const EnumValueEntry& entry = definition->entries[i];
        if (fieldEnum && !(Passes(fields[i].typeCode, fieldType) && Passes(fields[i].table, table))) continue;
        // The index counts the entries kept so far, not those of the enum: if the stored value is
        // at entry 5 and two earlier ones passed, selected becomes 2. It must be taken before the
        // push, and stays -1 when the stored value was filtered out.
        if (stored != nullptr && int32_t(entry.value) == stored->intValue) selected = int32_t(choices.size());
        choices.push_back({entry.name, int32_t(entry.value)});
    }
    return choices;
}
