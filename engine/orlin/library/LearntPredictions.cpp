/*
 * Wraps the prediction tables generated at build time in one object and hands its address to the
 * parser.
 */
#include "orlin/library/LearntPredictions.h"

#include "orlin/frontend/PreparedPredictions.h"

#include <array>

namespace {

// kPreparedStarts, kPreparedStates, kPreparedSteps and kPreparedPredicates,
// written by "tes_orlin_store predictions".
#include "PreparedPredictionTables.inc"

} // namespace

void UseLearntPredictions() {
    // Static, so the address passed on stays valid after the return and later calls pass the same
    // one.
    static const PreparedPredictions tables(kPreparedStarts.data(), kPreparedStarts.size(),
                                            kPreparedStates.data(), kPreparedStates.size(),
                                            kPreparedSteps.data(), kPreparedPredicates.data());
    UsePreparedOrlinPredictions(&tables);
}
