#pragma once

// The one map from a model file's name to its loaded model, so every outfit
// and animation naming a file shares one import and one set of GPU objects.
// Keys compare case-sensitively. Main thread only.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class T3DModel;
class T3DModelInstance;

class T3DModelCache {
public:
    static T3DModelCache& Get();
    // Lets go of every model, then of the cache; a model still held by an
    // instance in use lives until that instance is given back.
    static void Destroy();

    bool Contains(const wxString& name) const;
    T3DModel* GetOrLoad(const wxString& name, const TTesObjRef& outfit, bool reload);
    bool SetUp(const wxString& name);
    T3DModelInstance* GetInstance(const wxString& name, int32_t animationIndex);
    void ReleaseInstance(T3DModelInstance* instance);
    int32_t AddRef(const wxString& name);
    void Release(const wxString& name);
    void ReleaseAll();
    void Remove(const wxString& name);
    size_t Size() const { return m_models.size(); }

private:
    T3DModelCache() = default;

    std::map<std::wstring, std::shared_ptr<T3DModel>> m_models;
};

// Frees every cached model (T3DModelCache::Destroy); the game control calls
// it at shut-down, after the running animations are gone.
void ClearModelCache();

// The model's directory followed by the texture path as given (UTF-8, may be
// null): the texture search of the model's materials.
wxString ResolveTexturePath(const wxString& modelPath, const char* texturePath);
// Quoted, comma-joined paths with every backslash doubled, for the editor's
// texture command.
wxString FormatPathList(const std::vector<TUtf8String>& paths);
