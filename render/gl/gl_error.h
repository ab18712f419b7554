#pragma once

namespace tervyn {

// Empties the GL error queue, logging each error under the operation's name. True when there was none.
bool drainGlErrors(const char* operation);

// The same, for steps that are logged by function name and a number that identifies the check.
bool drainGlErrorsAt(const char* function, int site);

}  // namespace tervyn
