#pragma once

#include <atomic>
#include <string_view>

namespace tervyn {

// Only one thread of the process calls GL or EGL at a time: the one that holds the turn.
//
// Mesa's software renderer looks through the unfinished scenes of every context whenever one of them maps a texture
// (an upload, a read-back, a copy, a texture's first draw), while the threads that own those contexts add to those
// scenes as they draw; and it rasterises the scenes of all contexts of a display one after another. So contexts that
// share nothing are not safe from each other, nor are those of two displays, and drawing at once would gain little
// (docs/rendering.md has the figures). Turns are served in the order they were asked for, so that a thread that draws
// frame after frame cannot keep another waiting.
//
// A thread holds the turn or it does not: taking a turn it holds, or letting go of one it does not, changes nothing.
// A thread that holds the turn never waits for another thread that may want it. A renderer that is not known to need
// the turn (noteRenderer) makes every call here change nothing.
namespace gl_turn {

// Waits until the calling thread holds the turn.
void take();
void letGo();

// Whether a renderer of that GL_RENDERER needs the turn; one that names none does.
bool neededBy(std::string_view renderer);

// What the renderers of the contexts made so far ask of the turn: the first decides, until then it is needed, and once
// a renderer that needs it is noted it is again, whatever was noted before.
class NotedRenderers {
public:
    void note(std::string_view renderer);
    bool needTheTurn() const;

private:
    enum class Need { Undecided, Needed, NotNeeded };
    std::atomic<Need> need_ = Need::Undecided;
};

// Notes the GL_RENDERER of each context made, for the process's turn. The environment's TERVYN_GL_TURN=on or =off
// decides in place of the renderers, for tests.
void noteRenderer(std::string_view renderer);
bool isNeeded();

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
