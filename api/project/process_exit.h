// A host may exit while its projects play or export. The exit handlers of the GL driver and of other libraries would
// then pull their state from under our threads, so the projects are destroyed before those run.
#pragma once

namespace tervyn {

// If this is the main thread, its exit will destroy the projects before any exit handler runs.
void closeProjectsWhenMainThreadExits();

// For an exit from another thread. Handlers run in reverse order, so call it once the GL driver has set up its own.
void closeProjectsAtExit();

}  // namespace tervyn
