// Translation files as a translator may send them back, read by the text
// import: the first byte picks the PO or the CSV reader (its extension in
// any case), the rest is the file. The project holds two languages and a few
// texts the input's ids may name. Crashes, leaks, undefined behaviour and
// hangs are faults; a refused file is the expected outcome of most inputs.

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "texts/TextImport.h"

#include <cstdint>

namespace {

TTessarlineGame& Project() {
    static TTessarlineGame& root = [] () -> TTessarlineGame& {
        TTessarlineGame& made = FuzzRoot();
        for (const char* name : {"English", "German"})
            made.CreateObject(eLanguages, TTesObjRef(), -1, true).SetName(TUtf8String::FromCStr(name));
        for (int i = 0; i < 4; ++i)
            made.CreateObject(eTexts, TTesObjRef(), -1, true);
        return made;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    Project();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kExtensions[] = {".po", ".csv", ".PO", ".Csv"};
    const std::string path = FuzzInputPath("text_import", kExtensions[data[0] % 4]);
    if (!FuzzWriteInput(path, data + 1, size - 1)) return 0;
    const bool flags = (data[0] & 4) != 0;
    ImportTexts(Project(), wxString::FromStdString(path), flags, !flags, true, flags);
    return 0;
}
