// The waits of host callbacks for render threads. A render thread calls the host with no lock and no GL turn held, and
// the host may call back in and wait there for a render thread: its project's other one, or another project's, for a
// snapshot, a stop or a destroy. Each such wait is noted here for as long as it lasts, and one whose thread is the
// caller, or waits for the caller through noted waits, is refused before it begins: it would close a cycle that no
// thread could break. Any thread may use this.
#pragma once

#include <initializer_list>
#include <vector>

namespace tervyn {

class RenderThread;

// The calling thread is about to wait for the render threads, or for a thread that waits for nothing but them (an
// export's job waits for its render thread). Null threads are left out.
class RenderThreadWait {
public:
    explicit RenderThreadWait(std::initializer_list<const RenderThread*> threads);
    ~RenderThreadWait();
    RenderThreadWait(const RenderThreadWait&) = delete;
    RenderThreadWait& operator=(const RenderThreadWait&) = delete;

    // False when the wait would close a cycle; then nothing is noted, and the caller must not wait.
    explicit operator bool() const { return allowed_; }

private:
    const RenderThread* waiter_ = nullptr;  // null on a thread that is no render thread: nobody waits for it
    std::vector<const RenderThread*> threads_;
    bool allowed_ = true;
};

}  // namespace tervyn
