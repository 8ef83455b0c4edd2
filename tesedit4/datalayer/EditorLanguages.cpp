#include "datalayer/EditorLanguages.h"

namespace {

TTesObjRef& Current() {
    static TTesObjRef language;
    return language;
}

TTesObjRef& Translation() {
    static TTesObjRef language;
    return language;
}

} // namespace

const TTesObjRef& EditorCurrentLanguage() { return Current(); }
void SetEditorCurrentLanguage(const TTesObjRef& language) { Current() = language; }
const TTesObjRef& EditorTranslationLanguage() { return Translation(); }
void SetEditorTranslationLanguage(const TTesObjRef& language) { Translation() = language; }
