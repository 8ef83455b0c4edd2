#pragma once

// The model of one block of a visual script: its kind, its texts, its input
// and output pins, its connections to other blocks and the default values
// typed into unconnected inputs. It loads itself from a block object and
// writes its configuration back as the stored text of the block's
// BlockConfig field: compact JSON in which every double quote is stored as
// an apostrophe and every apostrophe as backslash-apostrophe.
//
// The header stays clear of both the object store's and the checker's
// headers (their kind enumerations share names): pin types and connection
// targets are held through small handles.

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TTessarlineObject;
class bpType;

// Field ids of a block object.
constexpr int32_t kBlockLinksField = 873;
constexpr int32_t kBlockConfigField = 874;
constexpr int32_t kBlockTypeField = 889;

// A counted reference to a block object; empty for none.
class BlockObjectHandle {
public:
    BlockObjectHandle() = default;
    explicit BlockObjectHandle(TTessarlineObject* object);
    BlockObjectHandle(const BlockObjectHandle& other);
    BlockObjectHandle& operator=(const BlockObjectHandle& other);
    ~BlockObjectHandle();

    TTessarlineObject* Get() const { return object; }
    bool IsEmpty() const { return object == nullptr; }
    // The same object: equal object id and table index.
    bool SameObject(const BlockObjectHandle& other) const;

private:
    TTessarlineObject* object = nullptr;
};

struct BlockPin {
    std::string name;
    std::shared_ptr<bpType> type;

    BlockPin();
    BlockPin(std::string name, const bpType& type);
    uint8_t Kind() const;
    std::string TypeText() const;
    bool IsByReference() const;
};

struct BlockConnection {
    int32_t pin = 0;
    BlockObjectHandle target;
    int32_t targetPin = 0;
};

struct PinDefault {
    uint8_t kind = 0;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    BlockObjectHandle object;
    std::string text;
    int32_t pin = 0;
    std::string display;

    // A new default for an input of the kind, or null for a kind that takes none.
    static std::unique_ptr<PinDefault> Create(int32_t pin, uint8_t pinKind);
    void UpdateText(const BlockPin& input);
};

class BlockModel {
public:
    BlockModel();
    ~BlockModel();
    BlockModel(const BlockModel&) = delete;
    BlockModel& operator=(const BlockModel&) = delete;
    BlockModel(BlockModel&&) noexcept;
    BlockModel& operator=(BlockModel&&) noexcept;

    void LoadFromObject(TTessarlineObject* block);
    // Applies the stored text; unreadable text changes nothing.
    void ReadConfigText(const std::string& text, const std::vector<BlockObjectHandle>& links);
    // The stored text; the connection targets are appended to links, each once.
    void WriteConfigText(std::string& text, std::vector<BlockObjectHandle>& links) const;
    // Applies one configuration object of the stored array.
    void ReadConfigObject(const rapidjson::Value& object, const std::vector<BlockObjectHandle>& links);
    void BuildPins();

    const BlockPin& PinById(int32_t id) const;
    size_t InputCount() const { return inputs.size(); }
    size_t OutputCount() const { return outputs.size(); }
    const BlockPin& InputAt(size_t index) const { return inputs[index]; }
    const BlockPin& OutputAt(size_t index) const { return outputs[index]; }
    bool IsValueInput(size_t index) const;
    bool IsInputConnected(int32_t index) const;
    bool IsOutputConnected(int32_t index) const;
    PinDefault* FindDefault(int32_t index) const;
    // Made (with the input's kind) when absent; null for a kind that takes none.
    PinDefault* GetDefault(int32_t index);
    std::string GetDefaultText(int32_t index);
    void RefreshDefaultText(int32_t index);

    int32_t count = 0;
    std::vector<BlockPin> inputs;
    std::vector<BlockPin> outputs;
    std::vector<BlockConnection> inConnections;
    std::vector<BlockConnection> outConnections;
    std::vector<std::unique_ptr<PinDefault>> defaults;
    std::string className;
    std::string funcName;
    std::vector<std::string> names;
    std::string comment;
    int32_t width = 0;
    int32_t height = 0;
    int32_t color = 0;
    int32_t blockType = 0;
    std::unique_ptr<bpType> classType;
    std::unique_ptr<bpType> elementType;

private:
    using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<char>, rapidjson::UTF8<char>,
                                         rapidjson::CrtAllocator, 0>;
    void ReadConnections(const rapidjson::Value* list, const std::vector<BlockObjectHandle>& links,
                         std::vector<BlockConnection>& out);
    void ReadDefault(const rapidjson::Value& element);
    void WriteConfigObject(JsonWriter& writer, std::vector<BlockObjectHandle>& links) const;
    void WriteConnections(JsonWriter& writer, const std::vector<BlockConnection>& list,
                          std::vector<BlockObjectHandle>& links) const;
    // The pins of the kinds (BlockPins.cpp).
    void AddCallPins(bool forStatement);
    void AddKindPins();
    void FindElementType();
};

// Type texts of the script language's type syntax.
std::vector<bpType> ParseTypes(const std::string& text);
// Kind 3 (any) for an empty text.
bpType ParseType(const std::string& text);
// "enum" alone, "ref " in front, an empty text; syntax errors are logged.
bpType ParseTypeChecked(const std::string& text);

// What a block object holds, read apart from the model (the object store's
// headers stay out of the model's).
int32_t BlockObjectInt(TTessarlineObject* block, int32_t field);
std::string BlockObjectText(TTessarlineObject* block, int32_t field);
// The link list in stored order; a link whose object is gone stays as an
// empty handle, so later positions keep their meaning.
std::vector<BlockObjectHandle> BlockObjectLinks(TTessarlineObject* block, int32_t field);
