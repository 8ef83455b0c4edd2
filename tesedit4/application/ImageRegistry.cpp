/*
 * Reads image list definitions from XML into a registry keyed by list name and then by variant,
 * and answers lookups for a list or for an image's index in it. LoadImageLists checks the root,
 * then passes each list element to ReadImageList, which writes straight into the registry.
 * FindImageList and FindImageIndex share FindEntry, so both resolve a name and variant alike. The
 * registry owns the lists until ClearImageLists, and no lock guards it.
 */
#include "application/ImageRegistry.h"

#include "application/EditorUiScale.h"
#include "datalayer/DefinitionDocuments.h"
#include "files/XmlDocument.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstring>
#include <unordered_map>

namespace {

// Starting sizes for the hash maps, not limits: the maps grow when more is put in.
constexpr size_t kRegistryBuckets = 1024;
constexpr size_t kGroupBuckets = 32;

// The names run parallel to the list's images, so a name's position serves as the image's index.
struct ImageListEntry {
    std::unique_ptr<ImageList> list;
    std::vector<std::wstring> names;
};

struct ImageListGroup {
    std::unordered_map<std::wstring, ImageListEntry> entries{kGroupBuckets};

    void Clear() {
        for (auto& [which, entry] : entries)
            entry.list.reset();
        entries.clear();
    }
};

std::unordered_map<std::wstring, ImageListGroup>& ImageRegistry() {
    static std::unordered_map<std::wstring, ImageListGroup> registry{kRegistryBuckets};
    return registry;
}

bool IsImageElementNamed(const TXmlNode* node, const char* name) {
    const size_t length = std::strlen(name);
    return node->name_size() == length && std::memcmp(node->name(), name, length) == 0;
}

bool IsImageElement(const TXmlNode* node) { return node->type() == rapidxml::node_element; }

bool HasImageChild(const TXmlNode* node) {
    for (const TXmlNode* child = node->first_node(); child; child = child->next_sibling())
        if (IsImageElement(child)) return true;
    return false;
}

bool MissingImageAttribute(const wchar_t* name) {
    if (GetLogLevel() >= 0) Log(0, L"Attribute '%s' not found.", name);
    return false;
}

// Null when the element has no such attribute.
const TXmlAttribute* Attribute(const TXmlNode* element, const char* name) {
    return element->first_attribute(name, std::strlen(name), true);
}

std::string Utf8Value(const TXmlAttribute* attribute) {
    return std::string(attribute->value(), attribute->value_size());
}

std::wstring WideValue(const TXmlAttribute* attribute) {
    const std::string text = Utf8Value(attribute);
    const wxString wide = wxString::FromUtf8(text.data(), text.size());
    return std::wstring(wide.wc_str());
}

// Decimal, or -1 for a value that is not a number.
int32_t DecimalValue(const TXmlAttribute* attribute) {
    const std::string text = Utf8Value(attribute);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "16" gives 16, while "16px" stops at the "p" and gives
    // -1.
    if (text.empty() || end == nullptr || *end != '\0') return -1;
    return int32_t(value);
}

bool ReadImageList(const TXmlNode* element) {
    const TXmlAttribute* values[4] = {};
    const char* names[4] = {"name", "which", "width", "height"};
    const wchar_t* wideNames[4] = {L"name", L"which", L"width", L"height"};
    for (int i = 0; i < 4; ++i) {
        values[i] = Attribute(element, names[i]);
        // All four attributes are checked before the registry is touched, so an element lacking
        // one leaves no entry behind.
        if (values[i] == nullptr) return MissingImageAttribute(wideNames[i]);
    }
    const std::wstring listName = WideValue(values[0]);
    ImageListGroup& group = ImageRegistry()[listName];
    // Indexing creates the group and the entry when they are new. For a pair already there, the
    // width and height of the later element are not used.
    ImageListEntry& entry = group.entries[WideValue(values[1])];
    // A second element of the same name and variant adds to the first's list.
    if (!entry.list) entry.list = std::make_unique<ImageList>(DecimalValue(values[2]), DecimalValue(values[3]));
    if (GetLogLevel() > 1) Log(2, L"Loading image-list \"%s\"...", listName.c_str());
    for (const TXmlNode* child = element->first_node(); child; child = child->next_sibling()) {
        // A child without any attributes is skipped, but one that has some must have both "name"
        // and "file".
        if (!IsImageElement(child) || child->first_attribute() == nullptr) continue;
        const TXmlAttribute* name = Attribute(child, "name");
        // A failure here ends the whole load, yet the images already added from this and earlier
        // elements stay in the registry.
        if (name == nullptr) return MissingImageAttribute(L"name");
        const TXmlAttribute* file = Attribute(child, "file");
        if (file == nullptr) return MissingImageAttribute(L"file");
        // The file is taken relative to the skin's picture folder. Image and name are added
        // together, which keeps their positions equal.
        entry.list->Add(SkinImagePath() + Utf8Value(file));
        entry.names.push_back(WideValue(name));
    }
    return true;
}

// The bitmap sets are only checked: nothing reads them from the registry.
bool CheckBitmaps(const TXmlNode* element) {
    if (Attribute(element, "imagepath") == nullptr) return MissingImageAttribute(L"imagepath");
    for (const TXmlNode* group = element->first_node(); group; group = group->next_sibling()) {
        if (!IsImageElement(group)) continue;
        for (const TXmlNode* item = group->first_node(); item; item = item->next_sibling()) {
            if (!IsImageElement(item) || item->first_attribute() == nullptr) continue;
            // Each kind needs its own attribute: an "image" a "file", a "pattern" a
            // "filenameprefix". Elements of other names pass unchecked.
            if (IsImageElementNamed(item, "image") && Attribute(item, "file") == nullptr) return MissingImageAttribute(L"file");
            if (IsImageElementNamed(item, "pattern") && Attribute(item, "filenameprefix") == nullptr)
                return MissingImageAttribute(L"filenameprefix");
        }
    }
    return true;
}

bool ReadImagesDocument(const TXmlDocument& document) {
    const TXmlNode* root = document.first_node();
    // Nodes that are not elements, such as a comment, may stand before the root.
    while (root != nullptr && !IsImageElement(root))
        root = root->next_sibling();
    if (root == nullptr || !IsImageElementNamed(root, "images")) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid root-element. Expected <images>.");
        return false;
    }
    for (const TXmlNode* element = root->first_node(); element; element = element->next_sibling()) {
        // An element without child elements is skipped before its attributes are looked at, so an
        // empty list makes no entry and no error.
        if (!IsImageElement(element) || !HasImageChild(element)) continue;
        if (IsImageElementNamed(element, "imagelist") && !ReadImageList(element)) return false;
        if (IsImageElementNamed(element, "bitmaps") && !CheckBitmaps(element)) return false;
    }
    return true;
}

const ImageListEntry* FindEntry(const std::wstring& name, const std::wstring& which) {
    // Looks up with find because indexing would add an empty group for every unknown name. The
    // entry's address survives later insertions, as unordered_map does not move its elements.
    auto group = ImageRegistry().find(name);
    if (group == ImageRegistry().end()) return nullptr;
    auto entry = group->second.entries.find(which);
    return entry == group->second.entries.end() ? nullptr : &entry->second;
}

} // namespace

bool LoadImageLists(const std::wstring& path) {
    if (GetLogLevel() > 1) Log(2, L"Loading '%s'...", path.c_str());
    const std::unique_ptr<TXmlFileDocument> document =
        LoadEditorXml(wxString::ToUtf8FromPtr(path.c_str()).c_str(), L"Failed to parse document.");
    // Loading does not clear first, so a second document adds to the lists present, and loading
    // the same one twice appends its images again.
    return document && ReadImagesDocument(*document);
}

ImageList* FindImageList(const std::wstring& name, const std::wstring& which) {
    const ImageListEntry* entry = FindEntry(name, which);
    // The pointer is borrowed: the registry keeps the list, and ClearImageLists ends its life.
    return entry != nullptr ? entry->list.get() : nullptr;
}

int32_t FindImageIndex(const std::wstring& name, const std::wstring& which, const std::wstring& image) {
    const ImageListEntry* entry = FindEntry(name, which);
    if (entry == nullptr) return -1;
    for (size_t i = 0; i < entry->names.size(); ++i)
        if (entry->names[i] == image) return int32_t(i);
    // An unknown image gives the same -1 as an unknown list or variant.
    return -1;
}

void ClearImageLists() {
    // This destroys the lists, so pointers from FindImageList must not be used afterwards; lookups
    // find nothing until the next load.
    for (auto& [name, group] : ImageRegistry())
        group.Clear();
    ImageRegistry().clear();
}
