#pragma once

// The game's compiled scripts in the player: the stored units of the game's
// block containers are read (with the bounded reader: the units are outside
// data), checked and compiled as one batch. The blocks of Orlin action parts
// become the static functions "__ap<part id>" of the class
// "__ActionPartsOR" (bool for an IfOrlin part, void for the others) and
// reach the action interpreter through ActionPartFunctions(); static
// constructors run once. Main thread only, while a game loads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kIfOrlinCommand = 171;

// "__ap<id>".
std::string ActionPartFunctionName(int32_t partId);

// One block container as the loader reads it (GameScriptContainers.h takes
// them from the game's data).
struct TStoredScript {
    int32_t containerId = 0;
    std::string code; // the stored unit's text, "#" first
    // The action part owning the container, or -1; its command.
    int32_t partId = -1;
    int32_t partCommand = 0;
};

// Compiles the containers' units and the source text (empty in the player)
// as one batch. Diagnostics are logged at level 0 and nothing of the batch
// is compiled then. False when the batch ran out of names
// (LastBatchRanOutOfNames): the game cannot run at all; a batch that fails
// its check otherwise leaves the game to run without its scripts.
bool CompileGameScripts(const std::vector<TStoredScript>& containers, std::string_view source);

// The first half of it: reads, checks and compiles the batch; false when
// nothing of it was compiled. RunGameScriptConstructors then runs the static
// constructors and hands the part functions to the action interpreter.
bool CompileGameScriptBatch(const std::vector<TStoredScript>& containers, std::string_view source);
// The last batch compiled nothing because the process's symbol table was
// full: its scripts hold more distinct names than it takes (the one message,
// logged once, is the table's). No script can be checked in this process
// then.
bool LastBatchRanOutOfNames();
void RunGameScriptConstructors();
// Frees the game's batches compiled so far (a later batch may use the
// classes of an earlier one, so they go together), their classes no longer
// named: for a program that compiles another game's scripts next, such as
// the editor opening a project. Nothing may hold one of their objects then.
// Units compiled on their own (plug-ins) stay.
void ReleaseGameScripts();

class ClassDef;
// The classes read from the units and the source of the batch compiled
// last, in their order; empty when it did not compile.
const std::vector<ClassDef*>& LastCompiledGameClasses();
// The classes of the game's batch compiled last (CompileGameScriptBatch);
// a single unit compiled after it, such as an editor plug-in's, leaves them.
const std::vector<ClassDef*>& GameBatchClasses();

// The seconds the batch compiled last took in each step after its parse:
// the class passes, the emission of its code (the library's it calls
// included) and the link with its dispatch tables. The compile benchmark
// prints them.
struct TCompileSteps {
    double check = 0;
    double emit = 0;
    double link = 0;
};
const TCompileSteps& LastCompileSteps();
