// The editor's definition files: any text is read or refused without harm,
// and what was read is written out and read once more the same way.

#include "FuzzInputSupport.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "files/TXMLWriter.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    SetTessarline(&FuzzRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    TDefinitionList nodes, structures;
    if (!LoadDefinitionText(nodes, structures, text.data())) return 0;
    TXMLStringWriter writer;
    writer.OpenTagByName("Structures");
    writer.EndLine(true);
    WriteStructureTemplates(structures, writer);
    WriteDefinitionNodes(nodes, writer);
    writer.CloseElement("Structures");
    std::string saved(reinterpret_cast<const char*>(writer.GetOutput().GetData()), writer.GetOutput().GetSize());
    TDefinitionList nodes2, structures2;
    LoadDefinitionText(nodes2, structures2, saved.data());
    return 0;
}
