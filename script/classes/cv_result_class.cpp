/*
 * Exposes the CV result to scripts: getCVResult looks up the calling thread's object on each call,
 * and getBlingPoints is the one method bound on it.
 */
#include "script/classes/classes.h"
#include "script/cv_result.h"
#include "script/runtime/binding.h"

namespace tervyn::qjs {

void registerCVResult(Context& context, Context::Module& module) {
    ClassRegistrar<TervynCVResultImpl>(context, "TervynCVResult")
        .method("getBlingPoints", &TervynCVResultImpl::getBlingPoints);
    const auto getCVResult = [](const Call& call) { return wrap(call.context(), TervynCVResultImpl::ofThisThread()); };
    module.add("getCVResult", context.newFunction("getCVResult", 0, getCVResult));
}

}  // namespace tervyn::qjs
