#include "datalayer/EditorLanguages.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"

namespace {

// The object by id within the project it was chosen in, so that neither a
// closed project's object is kept alive nor its id read in another one.
struct TLanguageChoice {
    const TTessarline* root = nullptr;
    TObjectId id;

    void Set(const TTesObjRef& language) {
        root = language.IsEmpty() ? nullptr : language.GetRoot();
        id = language.IsEmpty() ? TObjectId() : language.GetRef();
    }
    TTesObjRef Get() const {
        TTessarline* open = GetTessarline();
        TTesObjRef found;
        if (root == nullptr || open != root || !open->FindObjectById(id, found, false)) return TTesObjRef();
        return found;
    }
};

TLanguageChoice& Current() {
    static TLanguageChoice choice;
    return choice;
}

TLanguageChoice& Translation() {
    static TLanguageChoice choice;
    return choice;
}

} // namespace

TTesObjRef CurrentTextLanguage() { return Current().Get(); }
void SetCurrentTextLanguage(const TTesObjRef& language) { Current().Set(language); }
TTesObjRef EditorTranslationLanguage() { return Translation().Get(); }
void SetEditorTranslationLanguage(const TTesObjRef& language) { Translation().Set(language); }
