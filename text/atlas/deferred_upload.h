#pragma once

#include <cstdint>
#include <functional>

namespace tervyn::skgpu {

// The serial number of a draw. Draws are first prepared and then run, both in order.
using DrawToken = uint64_t;

class TokenTracker {
public:
    // The draw that is being prepared.
    DrawToken nextDrawToken() const { return prepared_ + 1; }
    // The first draw that has not run yet.
    DrawToken nextFlushToken() const { return flushed_ + 1; }

    void issueDrawToken() { ++prepared_; }
    void issueFlushToken() { ++flushed_; }

private:
    DrawToken prepared_ = 0;
    DrawToken flushed_ = 0;
};

using DeferredUpload = std::function<void()>;

// Runs an atlas's texture uploads at the right moments between draws. Each add gives the token of the draw that the
// upload will run before.
class GrDeferredUploadTarget {
public:
    virtual const TokenTracker& tokenTracker() const = 0;
    // For texels that earlier draws still need: runs just before the draw that is being prepared.
    virtual DrawToken addInlineUpload(DeferredUpload upload) = 0;
    // Runs before any of the waiting draws.
    virtual DrawToken addAsapUpload(DeferredUpload upload) = 0;

protected:
    ~GrDeferredUploadTarget() = default;
};

}  // namespace tervyn::skgpu
