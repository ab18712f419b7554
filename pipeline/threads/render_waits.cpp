#include "pipeline/threads/render_waits.h"

#include <algorithm>
#include <mutex>

#include "pipeline/threads/render_thread.h"

namespace tervyn {
namespace {

struct Edge {
    const RenderThread* waiter;
    const RenderThread* waitedFor;
    bool operator==(const Edge&) const = default;
};

// The noted waits, which never form a cycle. A thread waits for few others at a time, so a list will do.
struct WaitGraph {
    std::mutex mutex;
    std::vector<Edge> edges;

    bool leadsTo(const RenderThread* from, const RenderThread* to) const {
        std::vector<const RenderThread*> pending{from};
        while (!pending.empty()) {
            const RenderThread* thread = pending.back();
            pending.pop_back();
            if (thread == to) return true;
            for (const Edge& edge : edges) {
                if (edge.waiter == thread) pending.push_back(edge.waitedFor);
            }
        }
        return false;
    }
};

// Never destroyed: render threads may still wait while the process exits.
WaitGraph& graph() {
    static auto* const waits = new WaitGraph;
    return *waits;
}

}  // namespace

RenderThreadWait::RenderThreadWait(std::initializer_list<const RenderThread*> threads)
    : waiter_(RenderThread::current()) {
    if (!waiter_) return;
    WaitGraph& waits = graph();
    const std::scoped_lock lock(waits.mutex);
    for (const RenderThread* thread : threads) {
        if (thread && waits.leadsTo(thread, waiter_)) {
            allowed_ = false;
            return;
        }
    }
    for (const RenderThread* thread : threads) {
        if (!thread) continue;
        threads_.push_back(thread);
        waits.edges.push_back({waiter_, thread});
    }
}

RenderThreadWait::~RenderThreadWait() {
    if (threads_.empty()) return;
    WaitGraph& waits = graph();
    const std::scoped_lock lock(waits.mutex);
    for (const RenderThread* thread : threads_) {
        waits.edges.erase(std::ranges::find(waits.edges, Edge{waiter_, thread}));
    }
}

}  // namespace tervyn
