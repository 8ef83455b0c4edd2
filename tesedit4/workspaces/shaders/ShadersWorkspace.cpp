/*
 * Builds the shader editing page and wires its controls so that a selection or a text change ends
 * in a build. A selection goes through SelectShader, which binds both editors to the shader and
 * then calls Compile; Compile passes the two texts to BuildShaderBinary and spreads the results
 * over the stored field, the log, the output and the listings. The shader being edited sits in a
 * static shared by the whole process, not in the page. Handlers on the controls hold a plain
 * pointer to the ShadersPage, while the search function and the deletion hook share its ownership.
 */
#include "workspaces/shaders/ShadersWorkspace.h"

#include "application/WorkspaceLayouts.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "workspaces/DeletionComponent.h"
#include "workspaces/FastLayout.h"
#include "workspaces/shaders/ShaderBuild.h"
#include "workspaces/shaders/ShaderListing.h"

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int32_t kShadersWorkspace = 36;
constexpr const char* kSuccess = "Success compiling for glsl";

// The first pattern is joined from three literals: a raw string keeps \r\n as typed, so the
// ordinary literal in the middle puts the real characters into the negated class, and a comment
// run ends with its line.
const HighlightRule kColouring[] = {
    {R"((//[^)"
     "\r\n"
     R"(]*))",
     "comment"},
    {R"(("[^"]*"))", "string"},
    {R"((?<![\d.])\s0x[a-fA-F\d]+|\b\d+(\.\d+)?([eE]-?\d+)?|\.\d+([eE]-?\d+)?)", "numeric"},
    {R"(\+|-|%|\*|\/|\^|==?|~=|<=?|>=?|(?<!\.)\.{2}(?!\.))", "operator"},
    {R"(\b(break|do|else|for|if|elseif|return|then|repeat|while|until|end|main|precision|lowp|highp|mediump|uniform|attribute|varying)\b)",
     "keyword"},
    {R"(\b(float|vec2|vec3|vec4|mat2|mat3|mat4|int|sampler2D|gl_Position|gl_FragColor|void)\b)", "type"},
    {R"(#(ifdef|ifndef|if|endif|else|elseif|define)\b)", "macro"},
    {R"((\(|\)|\[|\]|\{|\}))", "field"},
};

// Compile stores into this object, so it has to be set before a build for another shader starts.
// It is created at the first call and outlives the page.
TTesObjRef& CurrentShader() {
    static TTesObjRef shader;
    return shader;
}

// A shader text field that also builds when its text changes from outside
// (undo, redo, another control): the stored compiled text then still
// matches its source.
class ShaderSourceCtrl : public TesScriptCtrl {
public:
    std::function<void()> onOutsideChange;

    // Compares the text before and after the base class reloads it, so a refresh that brings the
    // same text starts no build. The base's own result is dropped and true is returned in each
    // case.
    bool UpdateFromData() override {
        const std::string before = GetText();
        TesScriptCtrl::UpdateFromData();
        if (GetText() != before && onOutsideChange) onOutsideChange();
        return true;
    }
};

struct ShadersPage {
    DockManager* manager = nullptr;
    TesObjectList* list = nullptr;
    ShaderSourceCtrl* fragment = nullptr;
    ShaderSourceCtrl* vertex = nullptr;
    TesScriptCtrl* output = nullptr;
    TesScriptCtrl* log = nullptr;
    TesScriptCtrl* vertexListing = nullptr;
    TesScriptCtrl* fragmentListing = nullptr;
    // Set while a selection binds both editors: one build follows.
    bool binding = false;
};

// ResetText replaces the whole text, so the scroll offset is read before it and put back
// afterwards; a rebuild then leaves the reader at the same place. The offset goes back negated: a
// reading of (0, -120) becomes ScrollTo(0, 120). Text and style runs come from one
// ShaderListingDisplay call and belong together.
void ShowListing(TesScriptCtrl& view, const std::string& listing) {
    std::vector<StyleRegion> runs;
    const std::string text = ShaderListingDisplay(listing, runs);
    ScrollPane* pane = view.GetScrollPane();
    int32_t x = 0;
    int32_t y = 0;
    if (pane != nullptr) pane->GetScrollOffset(x, y);
    view.ResetText(text);
    view.styleRegions = runs;
    if (pane != nullptr) pane->ScrollTo(-x, -y);
}

// The returned string has two meanings: the compiled text when ok is set, the error messages
// otherwise. After a failure the stored ShaderCompiled keeps its previous value and only the views
// change.
void Compile(const ShadersPage& page) {
    std::string glslFragment;
    std::string fragmentListing;
    std::string vertexListing;
    bool ok = false;
    const std::string result = BuildShaderBinary(page.fragment->GetText(), page.vertex->GetText(), glslFragment, ok,
                                                 fragmentListing, vertexListing);
    TTesObjRef& shader = CurrentShader();
    if (ok) {
        // Derived from the two texts: no undo entry of its own.
        shader.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr(result.c_str()), kSetAlways);
        // Sent after the value is stored, so that a receiver reading the field finds the new text.
        PostFieldChange(shader, xn::ShaderCompiled);
        page.log->ResetText(kSuccess);
        if (GetLogLevel() >= 1) Log(1, L"%ls", wxString::FromStdString(kSuccess).wc_str());
    } else {
        page.log->ResetText(result);
        if (GetLogLevel() >= 1) Log(1, L"%ls", wxString::FromStdString(result).wc_str());
    }
    // An empty listing leaves the earlier one on view. The output view is reset regardless, so a
    // fragment shader that fails to translate clears it.
    if (!fragmentListing.empty()) ShowListing(*page.fragmentListing, fragmentListing);
    if (!vertexListing.empty()) ShowListing(*page.vertexListing, vertexListing);
    page.output->ResetText(glslFragment);
}

// The order matters: the new object is made current first, because Compile writes to it. Without
// the binding flag, loading the fragment text could start a build of the new fragment with the
// previous shader's vertex text and store that mix in the new shader.
void SelectShader(ShadersPage& page, const TTesObjRef& shader) {
    CurrentShader() = shader;
    page.binding = true;
    page.fragment->SetObject(shader, xn::ShaderFS);
    page.vertex->SetObject(shader, xn::ShaderVS);
    page.binding = false;
    Compile(page);
    TMainFrame* frame = MainFrame();
    // The build is already done here; without a main frame only the history and the current object
    // are left out. An object of another table becomes current but gets no history entry.
    if (frame == nullptr) return;
    if (shader.GetRef().tableIndex == eShaders) frame->AddToHistory(shader);
    frame->SetCurrentObject(kShadersWorkspace, shader);
}

// The found objects are read from the back: {A, B, S} becomes {S, B, A}, and S is the one that is
// tested and selected.
void ShowShaderObjects(const ShadersPage& page, const std::vector<TTesObjRef>& found) {
    if (found.empty()) return;
    const std::vector<TTesObjRef> chain(found.rbegin(), found.rend());
    if (chain[0].GetRef().tableIndex != eShaders) return;
    page.list->GetListCtrl()->SelectObject(chain[0]);
}

// The manager receives the scroll pane around the control, while the caller gets the control
// itself. Null rules leave the control's own highlighting as it is; the two listing views use
// this, since ShowListing sets their style regions.
template <typename Control>
Control* AddView(DockManager& manager, const char* id, const char* title, const std::vector<HighlightRule>* rules) {
    auto* view = new Control;
    if (rules != nullptr) view->highlightRules = *rules;
    manager.RegisterWindow(id, tr(title), new ScrollPane(view));
    return view;
}

// With no game data, or when the path does not parse, the list is returned without a filter.
TesObjectList* ShadersList() {
    auto* list = new TesObjectList();
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data != nullptr && filter.Parse(data, "\\eGame\\VGameShaderLinks\\eShaders"))
        list->SetFilter(&filter, 1, data->GetGameObject(), L"");
    return list;
}

} // namespace

// The names in this string are the ids given to RegisterWindow below, so an id has to be changed
// in both places.
const char* const kShadersWorkspaceLayout = "180:shaders,<?fs,vs],log],900:[output,vsinst,psinst]}";

DockManager* CreateShadersWorkspace(ShowObjectsFunction& search) {
    // The outer shared pointer lets copies of the hook refer to one process state, and resetting
    // the inner pointer ends it for all of them. It is created before the controls, so it exists
    // before a handler can build.
    auto glslang = std::make_shared<std::unique_ptr<TGlslangProcess>>(std::make_unique<TGlslangProcess>());
    auto page = std::make_shared<ShadersPage>();
    page->manager = new DockManager;
    page->list = ShadersList();
    page->manager->RegisterWindow("shaders", tr("#Shaders"), page->list);
    const std::vector<HighlightRule> rules(std::begin(kColouring), std::end(kColouring));
    page->fragment = AddView<ShaderSourceCtrl>(*page->manager, "fs", "#FS", &rules);
    page->vertex = AddView<ShaderSourceCtrl>(*page->manager, "vs", "#VS", &rules);
    page->output = AddView<TesScriptCtrl>(*page->manager, "output", "#Output", &rules);
    page->log = AddView<TesScriptCtrl>(*page->manager, "log", "#Log", &rules);
    page->vertexListing = AddView<TesScriptCtrl>(*page->manager, "vsinst", "VS Instr", nullptr);
    page->fragmentListing = AddView<TesScriptCtrl>(*page->manager, "psinst", "PS Instr", nullptr);

    ShadersPage* parts = page.get();
    page->list->GetListCtrl()->onObjectSelected.push_back(
        [parts](const TTesObjRef& shader) { SelectShader(*parts, shader); });
    // Each editor has two routes to Compile: its change listeners, and the outside change, which
    // stays quiet while a selection is binding both editors.
    for (ShaderSourceCtrl* editor : {page->fragment, page->vertex}) {
        // After the text changed: a removal is announced before its bytes go.
        editor->changeListeners.push_back([parts] { Compile(*parts); });
        editor->onOutsideChange = [parts] {
            if (!parts->binding) Compile(*parts);
        };
    }
    search = [page](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        ShowShaderObjects(*page, chain);
    };
    DockManager* manager = page->manager;
    // The listener is stored in the manager it points to, so the plain pointer cannot outlive its
    // target.
    manager->onLayoutChanged.push_back([manager] {
        WorkspaceLayouts().Set(kShadersWorkspace, manager->SaveLayout());
        SaveOpenWorkspaces();
    });
    // The built-in layout is the fallback both when none is stored and when the stored one is
    // refused.
    const std::string* stored = WorkspaceLayouts().Find(kShadersWorkspace);
    if (stored == nullptr || !manager->RestoreLayout(*stored))
        manager->RestoreLayout(FastLayout(kShadersWorkspaceLayout, true));
    if (auto* sizer = dynamic_cast<AlignSizer*>(page->list->GetSizer())) {
        // The hook keeps the page's parts for the handlers as long as the
        // page lives; the search slot may let go of its copy at any time.
        DeletionComponent::AddTo(*sizer, [glslang, page] {
            // The static would otherwise go on naming the last shader after the page is gone.
            CurrentShader() = TTesObjRef();
            glslang->reset();
        });
    }
    return manager;
}
