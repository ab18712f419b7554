#include "render/context/gl_turn.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace tervyn::gl_turn {
namespace {

constexpr char kSwitch[] = "TERVYN_GL_TURN";
// The renderers that look into other contexts when one maps.
constexpr std::string_view kRenderersThatNeedIt[] = {"llvmpipe", "softpipe"};

enum class Side { None, Drawing, Mapping };

// Tickets in the order asked for; each is let in once all before it are in and its side is free.
struct Turns {
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t nextTicket = 0;
    uint64_t admitted = 0;
    int drawing = 0;
    bool mapping = false;
    std::atomic<int> mappingsAsked = 0;  // waiting or held
};

Turns& turns() {
    static auto* instance = new Turns;  // outlives the threads that run while the process exits
    return *instance;
}

enum class Need { Undecided, Needed, NotNeeded };

std::atomic<Need> need = Need::Undecided;

Need forcedNeed() {
    const char* value = std::getenv(kSwitch);
    if (!value) return Need::Undecided;
    const std::string_view text = value;
    if (text == "on") return Need::Needed;
    if (text == "off") return Need::NotNeeded;
    return Need::Undecided;
}

thread_local Side held = Side::None;

void enter(Side side) {
    Turns& all = turns();
    if (side == Side::Mapping) ++all.mappingsAsked;
    std::unique_lock lock(all.mutex);
    const uint64_t ticket = all.nextTicket++;
    all.changed.wait(
        lock, [&] { return all.admitted == ticket && !all.mapping && (side == Side::Drawing || all.drawing == 0); });
    ++all.admitted;
    if (side == Side::Drawing) {
        ++all.drawing;
    } else {
        all.mapping = true;
    }
    held = side;
    lock.unlock();
    all.changed.notify_all();  // the next ticket may draw beside this one
}

void leave() {
    Turns& all = turns();
    {
        std::scoped_lock lock(all.mutex);
        if (held == Side::Drawing) {
            --all.drawing;
        } else {
            all.mapping = false;
            --all.mappingsAsked;
        }
    }
    held = Side::None;
    all.changed.notify_all();
}

}  // namespace

void take() {
    if (held == Side::None && isNeeded()) enter(Side::Drawing);
}

void letGo() {
    if (held != Side::None) leave();
}

void yieldToMapping() {
    if (held != Side::Drawing || turns().mappingsAsked == 0) return;
    leave();
    enter(Side::Drawing);
}

bool neededBy(std::string_view renderer) {
    return renderer.empty() || std::ranges::any_of(kRenderersThatNeedIt, [&](std::string_view name) {
               return renderer.find(name) != std::string_view::npos;
           });
}

void noteRenderer(std::string_view renderer) {
    Need undecided = Need::Undecided;
    need.compare_exchange_strong(undecided, neededBy(renderer) ? Need::Needed : Need::NotNeeded);
}

bool isNeeded() {
    static const Need forced = forcedNeed();
    if (forced != Need::Undecided) return forced == Need::Needed;
    return need != Need::NotNeeded;
}

}  // namespace tervyn::gl_turn

namespace tervyn {

void finishDrawing() {
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (!done) return;
    {
        const GlTurnAside waiting;
        glClientWaitSync(done, 0, GL_TIMEOUT_IGNORED);
    }
    glDeleteSync(done);
}

GlMapScope::GlMapScope() {
    using gl_turn::Side;
    if (gl_turn::held == Side::Mapping || !gl_turn::isNeeded()) {
        entry_ = Entry::Nested;
        return;
    }
    entry_ = gl_turn::held == Side::Drawing ? Entry::FromDrawing : Entry::Alone;
    if (entry_ == Entry::FromDrawing) gl_turn::leave();
    gl_turn::enter(Side::Mapping);
}

GlTurnAside::GlTurnAside() : wasDrawing_(gl_turn::held == gl_turn::Side::Drawing) {
    if (wasDrawing_) gl_turn::leave();
}

GlTurnAside::~GlTurnAside() {
    if (wasDrawing_) gl_turn::enter(gl_turn::Side::Drawing);
}

GlMapScope::~GlMapScope() {
    if (entry_ == Entry::Nested) return;
    gl_turn::leave();
    if (entry_ == Entry::FromDrawing) gl_turn::enter(gl_turn::Side::Drawing);
}

}  // namespace tervyn
