#pragma once

#include <memory>

namespace tervyn::qjs {

// The script engine of one thread. It and every context made from it are used and destroyed on that
// thread only, so render threads never share script state.
class Runtime {
public:
    struct State;

    // The calling thread's runtime, created when the thread holds none (about 15 ms).
    // Throws std::runtime_error when that fails.
    static std::shared_ptr<Runtime> current();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    State& state() { return *state_; }

private:
    Runtime();

    std::unique_ptr<State> state_;
};

}  // namespace tervyn::qjs
