// The editor compiles the project's scripts at every open: each compile frees
// the batch of the project opened before, its classes no longer named, and
// its code (the code layer's module, its instructions and machine code).

#include "application/EditorScriptWorld.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/services/OrlinUnitBuild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TES_HEAP_TALLY 1
#endif
#endif
#ifdef TES_HEAP_TALLY
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Freed memory stays in the address sanitizer's quarantine, which its
// resident size counts: there the bytes alive are measured instead.
size_t MemoryInUse() {
#ifdef TES_HEAP_TALLY
    return __sanitizer_get_current_allocated_bytes();
#else
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// Four classes of coroutines, each checked into a state-machine class of
// its own.
std::string Coroutines(int count) {
    std::string text;
    for (int owner = 0; owner < 4; ++owner) {
        text += "class Walker" + std::to_string(owner) + " {\n";
        for (int i = owner; i < count; i += 4)
            text += "    static Enumerable<int> Steps" + std::to_string(i) + "() { yield return " +
                    std::to_string(i) + "; yield return 2; }\n";
        text += "}\n";
    }
    return text;
}

TEST(EditorScriptWorld, EveryOpenFreesTheScriptsOfTheOneBefore) {
    // The checks of the stored unit know the library's classes.
    ASSERT_TRUE(LoadScriptLibrary());
    TTessarlineGame game;
    std::string stored, error;
    ASSERT_TRUE(StoreOrlinScript(Coroutines(400), {}, stored, error)) << error;
    TTesObjRef container = game.CreateObject(eBlockContainers, game.GetGameObject(), -1, true);
    container.SetStringUtf8(xn::BlockContainerCode, TUtf8String::FromCStr(stored.c_str()), kSetQuiet);
    const auto walker = [] {
        ClassDef* const* named = GameClassTable().Find(InternSymbol("Walker0"));
        return named != nullptr ? *named : nullptr;
    };
    size_t before = MemoryInUse(), afterOne = 0, afterTwo = 0;
    for (int open = 1; open <= 10; ++open) {
        CompileEditorScripts(&game);
        ASSERT_NE(walker(), nullptr) << "open " << open;
        if (open == 1) afterOne = MemoryInUse();
        if (open == 2) afterTwo = MemoryInUse();
    }
    const size_t afterTen = MemoryInUse();
    // Kept whole, each batch took more than half the first open's growth
    // again (16 of 30 MB here); with its module kept, the code layer's part
    // of it (9 MB).
    EXPECT_LT(double(afterTen), double(afterTwo) * 1.1)
        << afterTwo << " bytes in use after two opens, " << afterTen << " after ten, " << before << " before";
    EXPECT_GT(afterOne, before);
    ReleaseGameScripts();
    EXPECT_EQ(walker(), nullptr) << "a freed class is named no more";
}

} // namespace
