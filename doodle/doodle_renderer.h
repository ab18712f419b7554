#pragma once

#include <functional>
#include <unordered_map>

#include "doodle/doodle_programs.h"
#include "render/base/lru_cache.h"
#include "render/node/node_renderer.h"
#include "tervyn/doodle.h"

namespace tervyn {

class DoodleNode;
struct FrameBufferNode;
struct OpenglCtx;

enum class DoodleEvent : int32_t { FillFinished = 6 };

// What one doodle canvas and its painters draw with: programs and scratch textures. GL thread only.
class DoodleRenderer : public NodeRenderer, private fiterfw_base::OnEntryRemoved<uint32_t, AutoPtr<Texture2D>> {
public:
    static constexpr size_t kTextureBudget = 60 << 20;  // bytes

    DoodleRenderer();
    ~DoodleRenderer() override;

    // The cached program, compiled; null for an unknown kind.
    DoodleShaderProgram* getDoodleProgram(DoodleProgramKind kind, const DabProgramParams& params = {});
    // The same, set up with the matrix and blending of `params` to draw a whole input over the whole view.
    ShaderProgram* getPassProgram(PassProgramKind kind, const DabProgramParams& params = {});

    // A scratch texture that holds whatever its last user left. One above the budget is made anew each time.
    AutoPtr<Texture2D> getTexture(const std::string& name, int width, int height);
    AutoPtr<Texture2D> getViewTexture(const std::string& name);
    // Runs `draw` on a cleared scratch texture of the view's size and returns to the target that was bound. Gives
    // that texture, or null when it cannot be drawn into.
    AutoPtr<Texture2D> drawAside(const std::string& name, const std::function<void()>& draw);

    // Draws a texture over the whole view of the bound frame buffer.
    bool drawOverView(const Texture2D& texture, const BlendFunc& blend);
    // Replaces the bound frame buffer with a filtered copy of the texture; `type` is a DOODLE_MASK_ value.
    virtual bool drawMaskEffect(const Texture2D& /*texture*/, int32_t /*type*/) { return false; }

    virtual void notifyHost(DoodleEvent event, const DoodleParam* block, const DoodleOperation* operation,
                            const DoodleFillReport& report) = 0;
    // Tells the host, in the name of the node that is being drawn, how a flood fill ended.
    void reportFill(bool filled);
    // The renderer keeps the node until it is destroyed itself.
    void setCurrentNode(DoodleNode& node);

    void releaseGLResources() override;

private:
    void operator()(const uint32_t& key, AutoPtr<Texture2D>& texture) override;

    std::unordered_map<uint64_t, std::unique_ptr<DoodleShaderProgram>> doodlePrograms_;
    std::unordered_map<uint64_t, std::unique_ptr<ShaderProgram>> passPrograms_;
    std::unordered_map<int32_t, AutoPtr<DoodleNode>> nodes_;  // by tag
    DoodleNode* currentNode_ = nullptr;
    fiterfw_base::LruCache<uint32_t, AutoPtr<Texture2D>> textures_;
    size_t cachedBytes_ = 0;
};

// The renderer of a canvas inside a render object, whose filter programs it borrows for the mask effects.
class DoodleRenderImpl final : public DoodleRenderer {
public:
    using HostCallback =
        std::function<void(DoodleEvent, const DoodleParam*, const DoodleOperation*, const DoodleFillReport&)>;

    DoodleRenderImpl(OpenglCtx& ctx, int width, int height);

    Size getViewSize() const override { return viewSize_; }
    ReleasePool* getReleasePool() override { return &releasePool_; }
    ShaderProgram* getProgram(ProgramKind kind, const ProgramParams& params = {}) override;
    bool drawMaskEffect(const Texture2D& texture, int32_t type) override;
    void notifyHost(DoodleEvent event, const DoodleParam* block, const DoodleOperation* operation,
                    const DoodleFillReport& report) override;
    void releaseGLResources() override;

    void setHostCallback(HostCallback callback) { hostCallback_ = std::move(callback); }
    // Where the copy program draws when its matrix scales or turns, in canvas pixels.
    void setPlacement(const Rect& placement) { placement_ = placement; }
    // Drops what was kept for the frame that has just been drawn.
    void endFrame();

private:
    void setUpCopyProgram(ShaderProgram& program, const ProgramParams& params) const;
    bool drawBlurred(const Texture2D& texture);

    OpenglCtx& ctx_;
    Size viewSize_;
    ReleasePool releasePool_;
    std::unordered_map<ProgramKind, std::unique_ptr<ShaderProgram>> programs_;
    Rect placement_;
    HostCallback hostCallback_;
    // The strokes of a frame share one blur of the texture that they reveal.
    GLuint blurredSource_ = 0;
    const FrameBufferNode* blurred_ = nullptr;
};

}  // namespace tervyn
