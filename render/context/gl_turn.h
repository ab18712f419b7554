#pragma once

namespace tervyn {

// Only one thread of the process calls GL or EGL at a time: the one that holds the turn.
//
// Mesa's software renderer looks through the unfinished scenes of every context on a display whenever one of them maps
// a texture (an upload, a read-back, a copy, a texture's first draw), while the threads that own those contexts add
// to those scenes and reset them as they draw. So contexts that share nothing are not safe from each other, and two
// projects are no safer than a project's preview and export. Turns are served in the order they were asked for, so
// that a thread that draws frame after frame cannot keep another waiting.
//
// A thread holds the turn or it does not: taking a turn it holds, or letting go of one it does not, changes nothing.
// A thread that holds the turn never waits for another thread that may want it.
namespace gl_turn {

// Waits until the calling thread holds the turn.
void take();
void letGo();

}  // namespace gl_turn

// Holds the turn from its construction to its end: for the body of a thread that calls GL, or a stretch of it. Not to
// be nested while the outer one holds the turn, since the inner one would let go of it.
class GlTurnScope {
public:
    GlTurnScope() { gl_turn::take(); }
    GlTurnScope(const GlTurnScope&) = delete;
    GlTurnScope& operator=(const GlTurnScope&) = delete;
    ~GlTurnScope() { gl_turn::letGo(); }
};

}  // namespace tervyn
