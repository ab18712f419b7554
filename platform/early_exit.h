// A function that runs when the process exits, ahead of the exit handlers and static destructors of other libraries.
#pragma once

namespace tervyn {

// There is one such function, and it runs once. It does not run in a forked child, which has none of our threads.
// A call from the main thread makes it the very first to run when that thread exits.
void setEarlyExitHandler(void (*handler)());

// For our other exit handlers, which must not come before it.
void runEarlyExitHandler();

// When another thread exits, handlers run from the last registered to the first. Call this after whatever may have
// registered some, as often as you like: the GL driver does so whenever a part of its shader compiler is first used.
void keepExitHandlerEarly();

}  // namespace tervyn
