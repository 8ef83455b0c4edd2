/*
 * Builds the macOS download by copying the player bundle into a new zip under the game's own name.
 * Export first renders the game's icon at the sizes in kIcnsRows and joins the pictures into an
 * icon set with BuildIcnsFile. It then describes the copy in a ZipCopyJob: what to skip, what to
 * rename, which files to add, and RewriteMacInfoPlist as the transform for the property list. That
 * transform parses the list, changes the values of three keys and prints the tree again with
 * PrintNode.
 */
#include "build/exporters/MacPlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "files/XmlDocument.h"
#include "platform/Clock.h"
#include "platform/TFileStream.h"
#include "render/pictures/TPictureIO.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBundle = "Tessarline Player.app/";
constexpr const char* kIconEntry = "Tessarline Player.app/Contents/Resources/tesplayer.icns";

// One picture slot of the icon set: the four-character type code and the side of the square
// picture in pixels. BuildIcnsFile pairs rows and pictures by position, so a new row needs no
// other change as long as the pictures are made by walking this table.
struct IcnsRow {
    const char* type;
    int size;
};
constexpr IcnsRow kIcnsRows[] = {{"ic10", 1024}, {"ic09", 512}, {"ic08", 256}, {"ic07", 128},
                                 {"icp6", 64},   {"icp5", 32},  {"icp4", 16}};

// The row of null pointers ends the table, so new settings go above it.
const BuildSettingDef kMacSettings[] = {
    {"mac/identifier", 0, "Indentifier", "com.tessarline.player"},
    {nullptr, 0, nullptr, nullptr},
};

// The icns format stores its lengths with the highest byte first, whatever the machine's own
// order: 108 is written as the bytes 00 00 00 6C.
void AppendU32BigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char((value >> shift) & 0xFF);
}

// Parsing has turned entities into plain characters, so they must be escaped again on printing or
// a name such as "A & B" would break the list.
std::string Escaped(const char* text, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        switch (text[i]) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += text[i];
        }
    }
    return out;
}

// The printing of the XML library's default: tab indents, one node a line,
// an element of only text on one line.
void PrintNode(const TXmlNode* node, int depth, std::string& out) {
    const std::string indent(size_t(depth), '\t');
    if (node->type() == rapidxml::node_data) {
        out += indent + Escaped(node->value(), node->value_size()) + "\n";
        return;
    }
    // Nodes that are neither text nor elements, such as comments inside the list, are not printed.
    if (node->type() != rapidxml::node_element) return;
    out += indent + "<" + std::string(node->name(), node->name_size());
    for (const TXmlAttribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute())
        out += " " + std::string(a->name(), a->name_size()) + "=\"" + Escaped(a->value(), a->value_size()) + "\"";
    const TXmlNode* child = node->first_node();
    // An element with neither children nor a value keeps the short form, such as "<true/>", which
    // property lists use for booleans.
    if (child == nullptr && node->value_size() == 0) {
        out += "/>\n";
        return;
    }
    if (child == nullptr || (child->type() == rapidxml::node_data && child->next_sibling() == nullptr)) {
        const TXmlNode* text = child != nullptr ? child : node;
        out += ">" + Escaped(text->value(), text->value_size()) + "</" + std::string(node->name(), node->name_size()) + ">\n";
        return;
    }
    out += ">\n";
    for (; child != nullptr; child = child->next_sibling()) PrintNode(child, depth + 1, out);
    out += indent + "</" + std::string(node->name(), node->name_size()) + ">\n";
}

// Names in the parsed tree are compared by length as well as by bytes, so "key" does not match
// "keys".
bool IsElement(const TXmlNode* node, const char* name) {
    return node->type() == rapidxml::node_element && node->name_size() == std::strlen(name) &&
           std::memcmp(node->name(), name, node->name_size()) == 0;
}

// The text of the element, made anew: its first text child, or one added.
void SetElementText(TXmlDocument& doc, TXmlNode* element, const std::string& text) {
    // The copy lives in the document's own memory pool, because the tree keeps bare pointers and
    // the caller's string may be gone before printing. The extra byte takes the closing NUL along.
    char* value = doc.allocate_string(text.c_str(), text.size() + 1);
    TXmlNode* data = element->first_node();
    if (data != nullptr && data->type() == rapidxml::node_data) {
        data->value(value, text.size());
    } else {
        element->prepend_node(doc.allocate_node(rapidxml::node_data, nullptr, value, 0, text.size()));
    }
    // The parser holds an element's text twice, in the element and in its first text child. Both
    // are set so that ElementText and PrintNode see the same value.
    element->value(value, text.size());
}

std::string ElementText(const TXmlNode* node) {
    return std::string(node->value(), node->value_size());
}

} // namespace

bool MacPlaformExporter::CheckSettings(const BuildSettingsList& settings, std::string& message) {
    // The pattern asks for at least three parts joined by dots, made of letters, digits and
    // hyphens: "com.tessarline.player" passes, "com.player" and an empty value do not.
    if (MatchesWhole("^[a-z0-9A-Z\\-]+\\.[a-z0-9A-Z\\-]+(\\.[a-z0-9A-Z\\-]+)+$",
                     GetBuildSetting(settings, "mac/identifier")))
        return true;
    message = "identifier invalid";
    return false;
}

PackageState MacPlaformExporter::GetPackageState() {
    return ListedPackageState("Mac", kPackageFile);
}

void MacPlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("Mac", kPackageFile, std::move(done));
}

const BuildSettingDef* MacPlaformExporter::GetSettingsTable() {
    return kMacSettings;
}

// Pictures must come in the order of kIcnsRows, largest first. A picture missing at the end of the
// list leaves a record with a header and no data.
std::string BuildIcnsFile(const std::vector<std::string>& pngs) {
    std::string body;
    for (size_t i = 0; i < std::size(kIcnsRows); ++i) {
        const std::string& png = i < pngs.size() ? pngs[i] : std::string();
        body += kIcnsRows[i].type;
        // The length counts the record's own header, four bytes of type and four of length: a
        // picture of 100 bytes is stored with 108. The file header below follows the same rule.
        AppendU32BigEndian(body, uint32_t(8 + png.size()));
        body += png;
    }
    std::string file = "icns";
    AppendU32BigEndian(file, uint32_t(8 + body.size()));
    return file + body;
}

std::string BundleFolderName(const std::string& gameName) {
    std::string name = gameName;
    // A separator in the name would split the bundle into nested folders: "A/B" becomes
    // "A_B.app/". The closing slash matches kBundle, which this name replaces as a prefix.
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name + ".app/";
}

std::string RewriteMacInfoPlist(const std::string& bytes, const BuildSettingsList& settings) {
    // The parser writes into its buffer and the tree points into it. The copy keeps the original
    // bytes intact for the unchanged returns, and it must live as long as the document.
    std::string text = bytes;
    TXmlDocument doc;
    TXmlParseError error;
    try {
        if (!ParseXmlText(doc, text.data(), error)) return bytes;
    } catch (...) {
        return bytes;
    }
    TXmlNode* plist = doc.first_node("plist");
    TXmlNode* dict = plist != nullptr ? plist->first_node("dict") : nullptr;
    if (dict == nullptr) return bytes;
    char notice[48];
    // The field tm_year counts from 1900, so 100 prints as 2000.
    std::snprintf(notice, sizeof notice, "Copyright (c) %d", GetLocalTimeNow().tm_year + 1900);
    const std::pair<const char*, std::string> values[] = {
        {"CFBundleIdentifier", GetBuildSetting(settings, "mac/identifier")},
        {"CFBundleName", GetBuildSetting(settings, "gamename")},
        {"NSHumanReadableCopyright", notice},
    };
    // A property list dictionary is a flat run of key and value elements, so the value belonging
    // to a key is its next sibling. Keys not in the table keep their values, and a key absent from
    // the list is not added.
    for (TXmlNode* node = dict->first_node(); node != nullptr; node = node->next_sibling()) {
        if (!IsElement(node, "key")) continue;
        TXmlNode* next = node->next_sibling();
        if (next == nullptr || next->type() != rapidxml::node_element) continue;
        for (const auto& [key, value] : values)
            if (ElementText(node) == key) SetElementText(doc, next, value);
    }
    // The declaration, the document type and any comment before the list
    // stay as they were: the parser keeps none of them, and the system's
    // readers want the first two.
    std::string out = bytes.substr(0, bytes.find("<plist"));
    PrintNode(plist, 0, out);
    return out;
}

bool MacPlaformExporter::Export(BuildContext& context) {
    const wxString temp = ExportTempFolder(context);
    TPictureIO icon;
    const bool hasIcon = LoadExportIcon(icon, context.iconFile);
    const wxString icnsPath = temp + L"/icon.icns";
    if (hasIcon) {
        PostBuildLogLine(nullptr, wxString(L"Creating icns"));
        std::vector<std::string> pngs;
        // Each picture is saved to the temporary folder and read back at once, which keeps the
        // list in table order as BuildIcnsFile expects.
        for (const IcnsRow& row : kIcnsRows) {
            SaveSquareIcon(icon, row.size, temp);
            pngs.push_back(ReadFileToString(SquareIconPath(temp, row.size).ToUtf8().c_str()));
        }
        const std::string icns = BuildIcnsFile(pngs);
        TFileStream file;
        if (file.Open(icnsPath, wxString(L"wb"))) {
            file.Write(icns.data(), icns.size());
            file.Close();
        }
    }
    const wxString package = PlayerPackagePath(context, kPackageFile);
    if (!FileExists(package)) return ReportMissingPackage("Mac", package);
    PostBuildLogLine(nullptr, wxString(L"Creating zip"));
    // The settings pointer may be null, and the bundle's name needs a list to look in, so an empty
    // one stands in.
    static const BuildSettingsList kNoSettings;
    const BuildSettingsList& settings = context.settings != nullptr ? *context.settings : kNoSettings;
    ZipCopyJob job;
    job.packagePath = package;
    // The copier puts a '/' between the folder and each name.
    job.prefix = wxString(L"Tessarline Player.app/Contents/Resources");
    job.outputPath = ArchiveBesideGame(context.outputFile, L"_macos.zip");
    job.files = context.producedFiles;
    job.transforms.push_back({wxString(L"Tessarline Player.app/Contents/Info.plist"), RewriteMacInfoPlist});
    // The signature covers the bundle's contents, which this export changes, so the old one would
    // no longer match them.
    job.skip.push_back(wxString(L"Tessarline Player.app/Contents/_CodeSignature"));
    job.rename = {kBundle, BundleFolderName(GetBuildSetting(settings, "gamename"))};
    // Extra files are not renamed by the copier: the icon set goes straight
    // into the renamed bundle.
    if (hasIcon) {
        // The package's own icon is left out so that the archive does not hold two entries for the
        // same file. Without a game icon the player's icon stays.
        job.skip.push_back(wxString::FromCStr(kIconEntry));
        job.extraFiles.push_back({job.rename.second + "Contents/Resources/tesplayer.icns", icnsPath.ToUtf8()});
    }
    job.settings = context.settings;
    if (!CopyPackageToZip(job)) return ReportArchiveFailure(job.outputPath);
    return true;
}
