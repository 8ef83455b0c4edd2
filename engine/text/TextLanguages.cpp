#include "text/TextLanguages.h"

#include "data/schema/GameTables.h"
#include "data/store/TTesObjRef.h"

namespace {

int32_t currentLanguage = -1;
int32_t speechLanguage = -1;

} // namespace

void SetCurrentLanguage(const TTesObjRef& language) {
    currentLanguage = language.IsEmpty() ? -1 : language.GetRef().objectId;
}

int32_t GetCurrentLanguageId() {
    return currentLanguage;
}

void SetSpeechLanguage(const TTesObjRef& language) {
    const bool isLanguage = !language.IsEmpty() && language.GetRef().tableIndex == eLanguages;
    speechLanguage = isLanguage ? language.GetRef().objectId : -1;
}

int32_t GetSpeechLanguageId() {
    return speechLanguage;
}

TOwnerCallbacks<int32_t>& TextTransitionCallbacks() {
    static TOwnerCallbacks<int32_t> callbacks;
    return callbacks;
}
