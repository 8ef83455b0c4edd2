// Opens untrusted bytes as a composed-file container and reads every entry,
// as a range and into memory. The first byte chooses how: a container of its
// own (savegame-like), or the main container of a packed game whose index
// becomes the process-wide main index. The last bytes also serve as a game
// file name for the name parser.

#include "FuzzInputSupport.h"
#include "files/ComposedFileRegistry.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "files/TMemoryFile.h"
#include "platform/wxString.h"

namespace {

const std::string& InputPath() {
    static const std::string path = FuzzInputPath("composed_file", ".tes");
    return path;
}

// Up to 24 bytes from the end as a name, one character per byte.
void ResolveName(const uint8_t* data, size_t size) {
    const size_t length = size < 24 ? size : 24;
    std::wstring text;
    for (size_t i = size - length; i < size; ++i)
        text += static_cast<wchar_t>(data[i] == 0 ? '#' : data[i]);
    const wxString name(text.c_str());
    TResolvedEntryName resolved;
    if (ResolveEntryName(name, resolved)) GetContainerOfEntry(resolved);
    wxString path;
    GetEntryContainerPath(name, path);
    ResolveGameDiskPath(name, path);
    int64_t flags;
    GetEntryFlags(name, flags);
}

void ReadEntry(TComposedFile& container, int64_t number) {
    TFile file;
    if (container.OpenEntry(file, L"entry", number)) {
        TMemoryBuffer buffer;
        file.ReadAll(buffer, 0);
        file.Seek(-4, 2);
        int64_t value;
        file.ReadBE32(value);
        file.Seek(-static_cast<int64_t>(number % 7), 1);
        file.ReadAll(buffer, 0);
    }
    TMemoryFile memory;
    container.LoadEntryToMemory(memory, L"entry", number);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(-1); // every failure logs a line; keep the run fast
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || !FuzzWriteInput(InputPath(), data + 1, size - 1)) return 0;
    const wxString path = wxString::FromStdString(InputPath());
    const wxString password = (data[0] & 2) != 0 ? wxString(L"pw") : wxString();
    if ((data[0] & 1) == 0) {
        TComposedFile container;
        container.Setup(path, password, -1);
        for (int64_t i = 0; i <= container.GetEntryCount(); ++i)
            ReadEntry(container, i);
    } else {
        OpenMainComposedFile(path, password);
        TComposedFile& main = GetMainComposedFile();
        const int64_t count = static_cast<int64_t>(GetMainIndex().records.size()) + main.GetEntryCount();
        for (int64_t i = 0; i <= count; ++i)
            ReadEntry(main, i);
        TFile file;
        file.Open(L"door.png#k#000#00000#");
        ResolveName(data, size);
        GetMainIndex().Clear();
    }
    return 0;
}
