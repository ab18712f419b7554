/*
 * Turns the input names of an effect's passes into pointers and sorts the passes so that each
 * comes after those it reads. A first walk over all passes rules out circles; a second, from the
 * result alone, fills the draw order.
 */
#include "effects/package/pass_order.h"

#include <algorithm>
#include <set>

#include "effects/package/effect_pass.h"

namespace tervyn {
namespace {

// Appends `program` behind all that it reads. A path longer than the package has passes runs in a circle.
bool appendAfterInputs(FilterProgram& program, std::vector<FilterProgram*>& order, size_t depthLeft) {
    if (std::ranges::find(order, &program) != order.end()) return true;
    // With two passes that read each other, the walk enters with 2, 1 and then 0, and fails here.
    if (depthLeft == 0) return false;
    for (const EffectInput& input : program.pass->inputs) {
        if (!appendAfterInputs(*input.source, order, depthLeft - 1)) return false;
    }
    order.push_back(&program);
    return true;
}

}  // namespace

bool orderPasses(FilterProgram& first) {
    const std::vector<FilterProgram*> passes = passesOf(first);
    std::set<FilterProgram*> read;
    for (FilterProgram* program : passes) {
        for (EffectInput& input : program->pass->inputs) {
            input.source = findPass(first, input.name);
            if (!input.source) return false;
            read.insert(input.source);
        }
    }
    std::vector<FilterProgram*> all;
    const auto append = [&](FilterProgram* program) { return appendAfterInputs(*program, all, passes.size()); };
    if (!std::ranges::all_of(passes, append)) return false;

    // Without circles some pass is unread, so this finds one; passes that it does not need stay
    // out of the draw order.
    const auto result = std::ranges::find_if(passes, [&](FilterProgram* program) { return !read.contains(program); });
    return appendAfterInputs(**result, first.pass->drawOrder, passes.size());
}

}  // namespace tervyn
