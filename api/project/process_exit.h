// A host may exit while its projects play or export. The exit handlers of the GL driver and of other libraries would
// then pull their state from under our threads, so the projects are halted before those run.
#pragma once

namespace tervyn {

// Call it for each new project: it works best once the main thread has made the call.
void haltProjectsAtExit();

}  // namespace tervyn
