// A context's generated accept finds the visitor's interface by
// dynamic_cast, the slow case of it (the visitor is of a class derived from
// the interface): a thirtieth of a compile. Its visit is found here by the
// context's type instead, in a table of every visit of the interface, which
// the build lists from the interface's header (VisitList.cmake).

#include "orlin/frontend/OrlinTreeCreator.h"
#include "orlin/frontend/TypeAnswers.h"

#include "OrlinParser.h"

#include <typeinfo>

namespace {

using VisitStep = antlrcpp::Any (*)(OrlinParserVisitor& visitor, antlr4::tree::ParseTree* tree);

struct Visit {
    const std::type_info* context;
    VisitStep step;
};

#define ORLIN_VISIT(Name, Kind)                                                                         \
    {&typeid(OrlinParser::Kind##Context),                                                               \
     [](OrlinParserVisitor& visitor, antlr4::tree::ParseTree* tree) -> antlrcpp::Any {                  \
         return visitor.visit##Name(static_cast<OrlinParser::Kind##Context*>(tree));                    \
     }},
const Visit kVisits[] = {
#include "OrlinVisits.inc"
};
#undef ORLIN_VISIT

VisitStep FindVisit(const std::type_info& type) {
    for (const Visit& visit : kVisits)
        if (*visit.context == type) return visit.step;
    return nullptr;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visit(antlr4::tree::ParseTree* tree) {
    // Every kind of context and token a parse makes, with room to spare.
    thread_local TypeAnswers<VisitStep, 256> steps;
    const std::type_info& type = typeid(*tree);
    if (const VisitStep step = steps.Answer(type, [&type] { return FindVisit(type); })) return step(*this, tree);
    return tree->accept(this);
}
