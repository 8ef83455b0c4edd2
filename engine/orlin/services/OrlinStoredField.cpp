// Apart from the service: the object store's field kinds and the checker's
// type kinds share enumerator names.
#include "data/store/TTessarlineObject.h"
#include "orlin/services/OrlinLangInterface.h"
#include "platform/TUtf8String.h"

void WriteStoredCode(TTessarlineObject& object, const std::string& stored) {
    object.SetStringUtf8(kStoredCodeField,
                         TUtf8String::FromRange(stored.data(), stored.data() + stored.size()), kSetAlways);
}

std::string ReadStoredCode(TTessarlineObject& object) {
    return object.GetString(kStoredCodeField).c_str();
}
