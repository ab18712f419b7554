/*
 * Gives scripts print and console.log, both backed by one native function that joins its arguments
 * with spaces and logs them at debug level.
 */
#include "core/log.h"
#include "script/classes/classes.h"

namespace tervyn::qjs {
namespace {

Value print(const Call& call) {
    std::string line;
    // The length is checked before each argument, so the last one added may exceed the limit.
    for (size_t index = 0; index < call.argumentCount() && line.size() < kMaxStringLength; ++index) {
        line += (index > 0 ? " " : "") + call.argument(index).toString();
    }
    QZLogPrint(SdkLogLevel::Debug, "%s\n", line.c_str());
    return call.context().undefined();
}

}  // namespace

void registerConsole(Context& context) {
    const Value console = context.newObject();
    console.set("log", context.newFunction("log", 1, print));
    context.global().set("console", console);
    context.global().set("print", context.newFunction("print", 1, print));
}

}  // namespace tervyn::qjs
