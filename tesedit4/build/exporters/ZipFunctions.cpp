#include "build/exporters/ZipFunctions.h"

const TZipFunctions* ZipFunctions() {
    static TZipFunctions table;
    static const bool opened = OpenLibraryFunctions({"libzip.so.4"}, "read or write zip archives",
                                                    {TES_ZIP_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

zip_t* OpenZip(const char* path, int flags, int* error) {
    const TZipFunctions* zip = ZipFunctions();
    if (zip != nullptr) return zip->zip_open(path, flags, error);
    if (error != nullptr) *error = ZIP_ER_OPEN;
    return nullptr;
}
