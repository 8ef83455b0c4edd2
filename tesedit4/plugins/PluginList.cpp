#include "plugins/PluginList.h"

#include <cctype>

#include "platform/Process.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"

namespace {

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    if (part.empty() || part.size() > text.size()) return false;
    for (size_t at = 0; at + part.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < part.size() && std::tolower(static_cast<unsigned char>(text[at + i])) ==
                                      std::tolower(static_cast<unsigned char>(part[i])))
            ++i;
        if (i == part.size()) return true;
    }
    return false;
}

// Searching on from the end of each match: "aa" in "aaaa" is (0, 2), (2, 4).
std::vector<std::pair<size_t, size_t>> ExactMatches(const std::string& text, const std::string& part) {
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ranges.emplace_back(at, at + part.size());
    return ranges;
}

} // namespace

const char* PluginStateWord(int32_t state) {
    static const char* const words[] = {"available", "locally available", "installed", "deactivated", "error",
                                        "update available"};
    return state >= 0 && state < 6 ? words[state] : "";
}

PluginInfo::PluginInfo(const TTesObjRef& handle)
    : Container("plugininfo"), CssSkinnedObject(this), component(handle), removeButton(new Button("Remove")),
      installButton(new Button("Install")), deactivateButton(new Button("Deactivate")),
      activateButton(new Button("Activate")), updateButton(new Button("Update")),
      titleLabel(new Label("", "", "title")), infoLabel(new Label("", "", "info")),
      descriptionLabel(new Label("", "", "desc")), warningLabel(new Label("", "", "warning")),
      linkLabel(new Label("", "", "alink")), picture(new Bitmap) {
    updateButton->Hide();
    descriptionLabel->SetWordWrap();
    linkLabel->clickHandlers.push_back([this] { OpenLinkLabelClick(linkLabel->GetText()); });
    auto* row = new AlignSizer(0);
    SetSizer(row);
    row->Add(picture);
    auto* column = new AlignSizer(1);
    row->AddSizer(column, -1, 1);
    auto* header = new AlignSizer(0);
    column->AddSizer(header);
    header->Add(titleLabel);
    for (Button* button : {removeButton, updateButton, installButton, deactivateButton, activateButton})
        header->Add(button);
    for (Label* label : {infoLabel, descriptionLabel, warningLabel, linkLabel})
        column->Add(label);
}

bool IsInWindow(Component* component) {
    Component* top = component;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return dynamic_cast<BaseContainer*>(top) != nullptr;
}

void OpenLinkLabelClick(const std::string& link) {
    if (link.empty()) return;
    OpenWithDefaultApplication(wxString::FromStdString(link));
}

PluginProvider::PluginProvider() { filtered = true; }

uint64_t PluginProvider::GetCount(bool) { return panels.size(); }

const char* PluginProvider::GetItemText(int64_t index) {
    texts.resize(panels.size());
    if (index < 0 || size_t(index) >= panels.size()) return "";
    texts[size_t(index)] = panels[size_t(index)]->titleLabel->GetText();
    return texts[size_t(index)].c_str();
}

void PluginProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    if (selection.empty() || selection.front() >= panels.size()) return;
    for (PluginInfo* panel : panels)
        panel->Hide();
    PluginInfo* chosen = panels[size_t(selection.front())];
    LastSelectedPlugin() = chosen->folder;
    chosen->SetVisible(true);
    // A page still being built is laid out when it is shown.
    Container* parent = chosen->GetParent();
    if (parent != nullptr && IsInWindow(parent)) parent->UpdateSize();
}

bool PluginProvider::IsItemVisible(int64_t index) {
    if (searchText.empty()) return true;
    const auto found = visible.find(index);
    if (found != visible.end()) return found->second;
    visible[index] = false;
    return false;
}

void FilterPluginList(PluginProvider& provider, const std::string& text) {
    provider.searchText = text;
    provider.visible.clear();
    provider.matches.clear();
    if (provider.list != nullptr) provider.list->ClearItemState(-1);
    if (text.empty()) return;
    for (size_t i = 0; i < provider.panels.size(); ++i) {
        const std::string name = provider.panels[i]->name.ToUtf8();
        const bool shown = ContainsIgnoringCase(name, text);
        provider.visible[int64_t(i)] = shown;
        provider.matches.push_back(shown ? ExactMatches(name, text) : std::vector<std::pair<size_t, size_t>>());
    }
}

std::string& LastSelectedPlugin() {
    static std::string folder;
    return folder;
}

bool IsSelectedPluginFolder(const std::string& folder) { return folder == LastSelectedPlugin(); }
