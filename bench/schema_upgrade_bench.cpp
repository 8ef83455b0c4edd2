// The data upgrade and condition evaluation. The upgrade of a version-99 game
// of about 20,000 objects to the current version against one plain pass over
// the same game that reads a field of every object: unlike work, so the
// ratio says what an upgrade costs in read passes. Condition evaluation
// (trees of depth 4) against the same trees, with the same leaf values,
// evaluated over plain booleans. Building the games is not timed.

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/schema/DataUpgrade.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/Log.h"

namespace {

TTesObjRef Child(TTessarline& root, int32_t table, const TTesObjRef& parent, int32_t field) {
    return root.CreateObject(table, parent, field, false);
}

constexpr int64_t kObjects = 20000;

int64_t CountObjects(const TTessarline& root) {
    int64_t count = 0;
    for (int32_t table = 0; table < kGameTableCount; ++table)
        count += root.GetObjectCount(table);
    return count;
}

// Objects of most tables the steps visit, in the proportions of a game;
// scenes with their objects fill it up to about kObjects.
void FillVersion99Game(TTessarlineGame& root) {
    root.DeclareSchema(99);
    root.AllocOutOfLineData();
    TTesObjRef game = root.GetGameObject();
    for (int i = 0; i < 1000; ++i) {
        TTesObjRef condition = root.CreateObject(eConditions, TTesObjRef(), -1, false);
        condition.SetBool(xn::ConditionIsVariable, i % 2 == 0, kSetAlways);
        root.CreateObject(eValues, TTesObjRef(), -1, false).SetBool(xn::ValueRandom, i % 10 == 0, kSetAlways);
        TTesObjRef text = root.CreateObject(eTexts, TTesObjRef(), -1, false);
        for (int l = 0; l < 2; ++l)
            Child(root, eTextLanguages, text, xn::TextAll)
                .SetStringWx(xn::TextLanguageText, L"Hello<br>there ", kSetAlways);
    }
    for (int i = 0; i < 500; ++i)
        root.CreateObject(eButtons, TTesObjRef(), -1, false);
    for (int i = 0; i < 50; ++i)
        Child(root, eCharacters, game, xn::GameCharacterLinks);
    for (int i = 0; i < 300; ++i)
        root.CreateObject(eDialogParts, TTesObjRef(), -1, false);
    const int32_t commands[] = {11, 31, 80, 1, 3, 108, 56, 112, 30, 59, 24, 123, 103, 66, 45, 166};
    for (int s = 0; CountObjects(root) < kObjects; ++s) {
        TTesObjRef scene = Child(root, eScenes, game, xn::GameSceneLinks);
        for (int o = 0; o < 20; ++o) {
            TTesObjRef object = Child(root, eObjects, scene, xn::SceneObjects);
            TTesObjRef action = Child(root, eActions, object, xn::ObjectActions);
            for (int p = 0; p < 4; ++p) {
                TTesObjRef part = Child(root, eActionParts, action, xn::ActionActionParts);
                part.SetInt(xn::ActionPartCommand, commands[(o * 4 + p) % 16], kSetAlways);
                part.SetInt(xn::ActionPartInt, 1000 * p, kSetAlways);
            }
            TTesObjRef animation = Child(root, eAnimations, object, xn::ObjectAnimations);
            TSpriteList sprites(2);
            sprites[1].position = wxPoint(o, s);
            animation.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
        }
    }
}

int64_t SumOfSortIndexes(const TTessarline& root) {
    int64_t sum = 0;
    for (int32_t table = 0; table < kGameTableCount; ++table) {
        TObjectVector all;
        root.GetObjects(table, all, false);
        for (const TTesObjRef& object : all)
            sum += object.GetSortIndex();
    }
    return sum;
}

void BM_UpgradeVersion99GameAgainstReadPass(benchmark::State& state) {
    // The warnings the upgrade writes for the generated parts are not timed.
    const int logLevel = GetLogLevel();
    SetLogLevel(-1);
    std::unique_ptr<TTessarlineGame> game;
    auto freshGame = [&] {
        game.reset(); // one game of this size at a time
        game = std::make_unique<TTessarlineGame>();
        FillVersion99Game(*game);
    };
    freshGame();
    const int64_t objects = CountObjects(*game);
    const int64_t expectedSum = SumOfSortIndexes(*game);
    const TPairSide upgrade{"upgrade", [&] { return UpgradeGameData(game.get(), 99, true); }, freshGame};
    const TPairSide pass{"read_pass", [&] { return SumOfSortIndexes(*game) == expectedSum; }, freshGame};
    for (auto _ : state)
        ComparePaired(state, "upgrade of " + std::to_string(objects) + " objects / one read pass over them",
                      upgrade, pass);
    SetLogLevel(logLevel);
}
BENCHMARK(BM_UpgradeVersion99GameAgainstReadPass)->Iterations(1)->Unit(benchmark::kMillisecond);

// A composite condition whose two entries are composites down to depth 4,
// with variable conditions as leaves (15 composites, 16 leaves).
TTesObjRef ConditionTree(TTessarline& root, int depth, int& leaf) {
    TTesObjRef condition = root.CreateObject(eConditions, TTesObjRef(), -1, false);
    if (depth == 0) {
        condition.SetBool(xn::ConditionIsVariable, true, kSetAlways);
        condition.SetBool(xn::ConditionValue, (leaf++ % 3) != 0, kSetAlways);
        return condition;
    }
    condition.SetBool(xn::ConditionIsVariable, false, kSetAlways);
    condition.SetInt(xn::ConditionOperator, depth % 2, kSetAlways);
    TObjectVector entries{ConditionTree(root, depth - 1, leaf), ConditionTree(root, depth - 1, leaf)};
    condition.SetLinks(xn::ConditionConditions, entries, false);
    return condition;
}

// The same trees over plain booleans: what the evaluation costs at least.
// The leaves are numbered across all trees as ConditionTree numbers them.
bool PlainTree(const std::vector<bool>& leaves, int depth, size_t& next) {
    if (depth == 0) return leaves[next++];
    const bool a = PlainTree(leaves, depth - 1, next), b = PlainTree(leaves, depth - 1, next);
    return depth % 2 == 1 ? (a || b) : (a && b);
}

void BM_EvaluateConditionsDepth4AgainstPlainTrees(benchmark::State& state) {
    constexpr int kTrees = 100, kDepth = 4;
    // Every round evaluates the same trees: the quick run's few check the same results.
    const int kRounds = QuickSize(1000, 50);
    TTessarlineGame root;
    std::vector<TTesObjRef> trees;
    int leaf = 0;
    for (int i = 0; i < kTrees; ++i)
        trees.push_back(ConditionTree(root, kDepth, leaf));
    std::vector<bool> leaves;
    for (int i = 0; i < leaf; ++i)
        leaves.push_back(i % 3 != 0);
    int expected = 0;
    size_t firstLeaf = 0;
    for (int i = 0; i < kTrees; ++i)
        expected += PlainTree(leaves, kDepth, firstLeaf) ? kRounds : 0;
    const TPairSide conditions{"conditions", [&] {
                                   int holds = 0;
                                   for (int r = 0; r < kRounds; ++r)
                                       for (const TTesObjRef& tree : trees)
                                           holds += TSCondition(tree).Evaluate() ? 1 : 0;
                                   return holds == expected;
                               }};
    const TPairSide plain{"plain_trees", [&] {
                              int holds = 0;
                              for (int r = 0; r < kRounds; ++r) {
                                  size_t next = 0;
                                  for (int t = 0; t < kTrees; ++t)
                                      holds += PlainTree(leaves, kDepth, next) ? 1 : 0;
                              }
                              return holds == expected;
                          }};
    for (auto _ : state)
        ComparePaired(state, "condition trees of depth 4 / the same trees over booleans", conditions, plain);
}
BENCHMARK(BM_EvaluateConditionsDepth4AgainstPlainTrees)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
