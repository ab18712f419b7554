#include "render/context/gl_turn.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace tervyn::gl_turn {
namespace {

constexpr char kSwitch[] = "TERVYN_GL_TURN";
// The renderers that look into other contexts when one maps.
constexpr std::string_view kRenderersThatNeedIt[] = {"llvmpipe", "softpipe"};

// A ticket lock: each taker draws the next number and waits until it is called.
struct Turns {
    std::mutex mutex;
    std::condition_variable called;
    uint64_t nextTicket = 0;
    uint64_t serving = 0;
};

Turns& turns() {
    static auto* instance = new Turns;  // outlives the threads that run while the process exits
    return *instance;
}

constinit NotedRenderers processRenderers;

// Empty where the environment leaves the decision to the renderers.
std::optional<bool> forcedNeed() {
    const char* value = std::getenv(kSwitch);
    const std::string_view text = value ? value : "";
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

thread_local bool held = false;

void enter() {
    Turns& all = turns();
    std::unique_lock lock(all.mutex);
    const uint64_t ticket = all.nextTicket++;
    all.called.wait(lock, [&] { return all.serving == ticket; });
    held = true;
}

void leave() {
    held = false;
    Turns& all = turns();
    {
        std::scoped_lock lock(all.mutex);
        ++all.serving;
    }
    all.called.notify_all();
}

}  // namespace

void take() {
    if (!held && isNeeded()) enter();
}

void letGo() {
    if (held) leave();
}

bool neededBy(std::string_view renderer) {
    return renderer.empty() || std::ranges::any_of(kRenderersThatNeedIt, [&](std::string_view name) {
               return renderer.find(name) != std::string_view::npos;
           });
}

// A renderer that needs the turn keeps it from then on: a window's display may be the software renderer's where the
// displays without one are a GPU's.
void NotedRenderers::note(std::string_view renderer) {
    if (neededBy(renderer)) {
        need_ = Need::Needed;
        return;
    }
    Need undecided = Need::Undecided;
    need_.compare_exchange_strong(undecided, Need::NotNeeded);
}

bool NotedRenderers::needTheTurn() const {
    return need_ != Need::NotNeeded;
}

void noteRenderer(std::string_view renderer) {
    processRenderers.note(renderer);
}

bool isNeeded() {
    static const std::optional<bool> forced = forcedNeed();
    return forced.value_or(processRenderers.needTheTurn());
}

}  // namespace tervyn::gl_turn
