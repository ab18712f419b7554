#pragma once

#include <string_view>

namespace tervyn {

// Keeps the calls that map a resource apart from drawing on every other context of the process.
//
// Mesa's software renderer looks through the unfinished scenes of every context whenever one of them maps a texture
// (an upload, a read-back, a mipmap chain, a window's present), while the threads that own those contexts add to those
// scenes as they draw. Contexts that share nothing are not safe from each other, nor are contexts on displays of two
// platforms. Drawing beside drawing is safe, and so are buffer data and blits between targets, and work that calls no
// GL (docs/rendering.md has the figures).
//
// So the turn has two sides. A thread that calls GL holds the drawing side, which any number of threads hold at once;
// a call that maps holds the mapping side (GlMapScope), which excludes every other holder. Requests are served in the
// order they were made, so that threads that draw frame after frame cannot keep a mapping waiting, nor the other way.
//
// Which side a thread holds is its own: taking the drawing side while it holds a side, or letting go of one it does
// not hold, changes nothing. A thread that holds either side never waits for another thread that may want the turn.
//
// A renderer that is not known to need the turn (noteRenderer) makes every call here change nothing.
namespace gl_turn {

// Waits until the calling thread holds the drawing side.
void take();
void letGo();

// Between two draws: a thread that holds the drawing side lets a mapping that waits for it go first, so that a long
// stretch of drawing holds up no upload elsewhere for more than a draw. Costs an atomic read when none waits.
void yieldToMapping();

// Decides from the GL_RENDERER of the first context made whether the turn is needed; until then it is. The
// environment's TERVYN_GL_TURN=on or =off decides in its place, for tests.
void noteRenderer(std::string_view renderer);
// Whether a renderer of that GL_RENDERER needs the turn; one that names none does.
bool neededBy(std::string_view renderer);
bool isNeeded();

}  // namespace gl_turn

// Before a read-back: waits, without the turn, until what the current context has drawn is done, so that the read
// that follows holds the mapping side only for its copy.
void finishDrawing();

// Holds the drawing side from its construction to its end: for the body of a thread that calls GL, or a stretch of
// it. Not to be nested while the outer one holds the turn, since the inner one would let go of it.
class GlTurnScope {
public:
    GlTurnScope() { gl_turn::take(); }
    GlTurnScope(const GlTurnScope&) = delete;
    GlTurnScope& operator=(const GlTurnScope&) = delete;
    ~GlTurnScope() { gl_turn::letGo(); }
};

// Holds the mapping side across a call that maps: the drawing side that the thread held is let go meanwhile and taken
// again at the end. Nested in another, it changes nothing. It holds no lock of the caller's and waits for nothing
// inside, so the calls that it covers must not wait for another thread either.
class GlMapScope {
public:
    GlMapScope();
    GlMapScope(const GlMapScope&) = delete;
    GlMapScope& operator=(const GlMapScope&) = delete;
    ~GlMapScope();

private:
    enum class Entry { Nested, Alone, FromDrawing };
    Entry entry_;
};

// Lets go of the drawing side that the thread holds, for work that calls no GL (a conversion on the CPU, a copy out of
// mapped memory), so that no mapping elsewhere waits for it; takes it again at the end.
class GlTurnAside {
public:
    GlTurnAside();
    GlTurnAside(const GlTurnAside&) = delete;
    GlTurnAside& operator=(const GlTurnAside&) = delete;
    ~GlTurnAside();

private:
    bool wasDrawing_;
};

}  // namespace tervyn
