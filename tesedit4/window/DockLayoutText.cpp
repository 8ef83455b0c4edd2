// The layout text of a dock manager: one JSON object {"hierarchy":[root]}
// whose nodes carry their sizing, split nodes their orientation and
// sub-containers, leaves the ids of their windows ("name" for one tab,
// "tabs" for more; "sp" in "tabs" spaces the next tab's button). Sizes are
// written unscaled. Settings are outside input: the reader parses
// iteratively, bounds the nesting depth, and takes every member only when
// it has the type the writer gives it.

#include "platform/Log.h"
#include "platform/RapidJson.h"
#include "platform/wxString.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"

#include <cmath>
#include <limits>

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;
constexpr int32_t kSpacerMargin = 30;
// Sizes beyond this are no layout anyone made; they would overflow on scaling.
constexpr double kLargestSize = 1000000;

void WriteNode(JsonWriter& out, const DockableContainer& node) {
    out.StartObject();
    out.Key("hierarchy");
    out.Bool(node.isHierarchy);
    out.Key("staticSizing");
    out.Bool(node.staticSizing);
    out.Key("prefSize");
    out.Int(int32_t(float(node.prefSize) / UiScale()));
    out.Key("alignment");
    out.Int(node.alignment);
    if (node.isHierarchy) {
        const auto& split = static_cast<const DockingHierarchy&>(node);
        out.Key("vertical");
        out.Bool(split.vertical);
        out.Key("subContainer");
        out.StartArray();
        for (const DockableContainer* sub : split.subContainers)
            WriteNode(out, *sub);
        out.EndArray();
    } else if (node.ids.size() == 1) {
        out.Key("name");
        out.String(node.ids[0].data(), rapidjson::SizeType(node.ids[0].size()));
    } else {
        // Two or more tabs, or none (a leaf whose ids all failed).
        out.Key("tabs");
        out.StartArray();
        for (const std::string& id : node.ids)
            out.String(id.data(), rapidjson::SizeType(id.size()));
        out.EndArray();
    }
    out.EndObject();
}

bool IsTrue(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsTrue();
}

int32_t IntMember(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber()) return 0;
    const double value = member->value.GetDouble();
    if (!std::isfinite(value)) return 0;
    return int32_t(std::fmax(-kLargestSize, std::fmin(kLargestSize, value)));
}

const rapidjson::Value* ArrayMember(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray()) return nullptr;
    return &member->value;
}

void ReadSizing(DockableContainer& node, const rapidjson::Value& v) {
    node.staticSizing = IsTrue(v, "staticSizing");
    node.prefSize = int32_t(double(IntMember(v, "prefSize")) * double(UiScale()));
    node.alignment = IntMember(v, "alignment") == 1 ? 1 : 0;
}

void LogUndockable(const std::string& id) {
    if (GetLogLevel() >= 0) Log(0, L"cant dock window with id '%s'", wxString::FromStdString(id).wc_str());
}

// The deepest nesting of arrays and objects, without recursion.
int32_t NestingDepth(const rapidjson::Value& top) {
    struct Item {
        const rapidjson::Value* value;
        int32_t depth;
    };
    std::vector<Item> stack{{&top, 1}};
    int32_t deepest = 0;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, item.depth);
        if (item.value->IsArray())
            for (const rapidjson::Value& element : item.value->GetArray())
                stack.push_back({&element, item.depth + 1});
        else if (item.value->IsObject())
            for (const auto& member : item.value->GetObject())
                stack.push_back({&member.value, item.depth + 1});
    }
    return deepest;
}

} // namespace

class DockLayoutReader {
public:
    explicit DockLayoutReader(DockManager& manager) : manager(manager) {}

    void ReadSplit(DockingHierarchy& node, const rapidjson::Value& v) {
        ReadSplitOwn(node, v);
        ReadSubContainers(node, v);
    }

private:
    DockManager& manager;

    void ReadSplitOwn(DockingHierarchy& node, const rapidjson::Value& v) {
        node.vertical = IsTrue(v, "vertical");
        ReadSizing(node, v);
        node.manager = &manager;
    }

    void ReadSubContainers(DockingHierarchy& node, const rapidjson::Value& v) {
        const rapidjson::Value* subs = ArrayMember(v, "subContainer");
        if (subs == nullptr) return;
        for (const rapidjson::Value& e : subs->GetArray()) {
            if (!e.IsObject()) continue;
            if (IsTrue(e, "hierarchy")) {
                // Its alignment before the append, which orders the
                // siblings by it: else end-aligned splits swap places at
                // every restore.
                auto* child = new DockingHierarchy;
                ReadSplitOwn(*child, e);
                node.AddSubContainer(child, nullptr);
                ReadSubContainers(*child, e);
                continue;
            }
            ReadLeaf(node, e);
        }
    }

    void Dock(DockableContainer& leaf, const std::string& id, Component* window, int32_t spacing) {
        const std::string* title = manager.GetRegisteredTitle(window);
        leaf.SetContainer(window, id, title != nullptr ? *title : std::string(), spacing);
    }

    void ReadLeaf(DockingHierarchy& node, const rapidjson::Value& e) {
        const auto name = e.FindMember("name");
        if (name != e.MemberEnd()) {
            if (!name->value.IsString()) return;
            const std::string id(name->value.GetString(), name->value.GetStringLength());
            Component* window = manager.GetRegisteredWindow(id);
            if (window == nullptr) return LogUndockable(id);
            auto* leaf = new DockableContainer;
            Dock(*leaf, id, window, 0);
            leaf->manager = &manager;
            ReadSizing(*leaf, e);
            node.AddSubContainer(leaf, nullptr);
            return;
        }
        auto* leaf = new DockableContainer;
        leaf->manager = &manager;
        ReadSizing(*leaf, e);
        node.AddSubContainer(leaf, nullptr);
        const rapidjson::Value* tabs = ArrayMember(e, "tabs");
        if (tabs == nullptr) return;
        bool spaced = false;
        for (const rapidjson::Value& t : tabs->GetArray()) {
            if (!t.IsString()) continue;
            const std::string id(t.GetString(), t.GetStringLength());
            if (Component* window = manager.GetRegisteredWindow(id)) {
                Dock(*leaf, id, window, spaced ? kSpacerMargin : 0);
                spaced = false;
            } else if (id == "sp") {
                spaced = true;
            } else {
                LogUndockable(id);
            }
        }
    }
};

std::string DockManager::SaveLayout() const {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("hierarchy");
    out.StartArray();
    if (root != nullptr) WriteNode(out, *root);
    out.EndArray();
    out.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool DockManager::RestoreLayout(const std::string& text) {
    children.clear();
    if (content != nullptr) children.push_back(content);
    if (root != nullptr) ForgetPointersTo(root);
    delete root;
    root = nullptr;
    MakeRoot();

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    const char* refused = nullptr;
    if (document.HasParseError())
        refused = rapidjson::GetParseError_En(document.GetParseError());
    else if (!document.IsObject())
        refused = "not an object";
    else if (NestingDepth(document) > kMaxLayoutDepth)
        refused = "nested too deep";
    const rapidjson::Value* top = refused == nullptr ? ArrayMember(document, "hierarchy") : nullptr;
    if (refused == nullptr && (top == nullptr || top->Empty())) refused = "no \"hierarchy\" array";
    if (refused == nullptr && !(*top)[0].IsObject()) refused = "the root is not an object";
    if (refused != nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"the dock layout could not be read: %s", wxString::FromCStr(refused).wc_str());
        return false;
    }
    DockLayoutReader(*this).ReadSplit(*root, (*top)[0]);
    return true;
}
