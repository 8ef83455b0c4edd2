/*
 * Keeps loaded models in a map under the wide string of their name. SetUp, GetInstance and the
 * use-counting calls find only names that GetOrLoad has added. The map's shared pointer is what
 * the raw pointers handed out rest on, so a name erased by a reload, a failed SetUp, Remove or the
 * last Release can leave them dangling.
 */
#include "animation/model/T3DModelCache.h"

#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelInstance.h"
#include "platform/wxFileName.h"

#include <cstring>

namespace {

T3DModelCache* g_cache = nullptr;

std::wstring Key(const wxString& name) {
    return std::wstring(name.wc_str());
}

} // namespace

T3DModelCache& T3DModelCache::Get() {
    if (g_cache == nullptr) g_cache = new T3DModelCache();
    return *g_cache;
}

void T3DModelCache::Destroy() {
    delete g_cache;
    g_cache = nullptr;
}

void ClearModelCache() {
    T3DModelCache::Destroy();
}

bool T3DModelCache::Contains(const wxString& name) const {
    return m_models.count(Key(name)) != 0;
}

T3DModel* T3DModelCache::GetOrLoad(const wxString& name, const TTesObjRef& outfit, bool reload) {
    // The old entry goes before the new load is tried, so a reload that fails leaves the name
    // uncached.
    if (reload) m_models.erase(Key(name));
    const auto found = m_models.find(Key(name));
    if (found != m_models.end()) return found->second.get();
    auto model = std::make_shared<T3DModel>();
    if (!model->Load(name, outfit)) return nullptr;
    T3DModel* raw = model.get();
    m_models.emplace(Key(name), std::move(model));
    return raw;
}

// False does not only mean failure: an unknown name and a model that is already set up give it
// too. A model whose own SetUp fails is dropped, so the next GetOrLoad reads the file again.
bool T3DModelCache::SetUp(const wxString& name) {
    const auto found = m_models.find(Key(name));
    if (found == m_models.end() || found->second->IsSetUp()) return false;
    if (found->second->SetUp()) return true;
    m_models.erase(found);
    return false;
}

T3DModelInstance* T3DModelCache::GetInstance(const wxString& name, int32_t animationIndex) {
    const auto found = m_models.find(Key(name));
    return found != m_models.end() ? found->second->GetInstance(animationIndex) : nullptr;
}

void T3DModelCache::ReleaseInstance(T3DModelInstance* instance) {
    if (instance == nullptr || instance->GetModel() == nullptr) return;
    instance->GetModel()->ReleaseInstance(instance);
}

int32_t T3DModelCache::AddRef(const wxString& name) {
    const auto found = m_models.find(Key(name));
    return found != m_models.end() ? found->second->AddUse() : 0;
}

void T3DModelCache::Release(const wxString& name) {
    const auto found = m_models.find(Key(name));
    if (found == m_models.end()) return;
    if (found->second->DropUse() == 0) m_models.erase(found);
}

void T3DModelCache::ReleaseAll() {
    // Release may erase the entry it is given, which would invalidate the iterator of a loop over
    // the map, so the names are copied first. Each model loses one use, and stays if others
    // remain.
    std::vector<std::wstring> names;
    for (const auto& entry : m_models)
        names.push_back(entry.first);
    for (const std::wstring& name : names)
        Release(wxString(name.c_str()));
}

void T3DModelCache::Remove(const wxString& name) {
    m_models.erase(Key(name));
}

wxString ResolveTexturePath(const wxString& modelPath, const char* texturePath) {
    wxString resolved = GetPathDirectory(NormalizePathCopy(modelPath));
    if (texturePath != nullptr) resolved += wxString::FromUtf8(texturePath, std::strlen(texturePath));
    return resolved;
}

wxString FormatPathList(const std::vector<TUtf8String>& paths) {
    wxString joined;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) joined += L",";
        joined += L"'";
        joined += paths[i].ToWxPath();
        joined += L"'";
    }
    // Doubling comes after joining, so a\b and c give 'a\\b','c'.
    wxString doubled;
    const wchar_t* units = joined.wc_str();
    for (size_t i = 0; i < joined.Len(); ++i) {
        if (units[i] == L'\\') doubled += L'\\';
        doubled += units[i];
    }
    return doubled;
}
