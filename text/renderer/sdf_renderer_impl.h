#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/base/release_pool.h"
#include "text/renderer/image_texture_cache.h"
#include "text/renderer/label_cache.h"
#include "text/renderer/sdf_renderer.h"
#include "text/writing/writing_points.h"

namespace tervyn {

// Draws labels, draw nodes and the writing animation for one render object, and keeps their labels, programs and
// textures from frame to frame. One thread at a time, with a context of that object's share group current.
class SDFRendererImpl final : public SDFRenderer {
public:
    // Empty without a current GL context.
    static AutoPtr<SDFRendererImpl> create(int viewWidth, int viewHeight);
    ~SDFRendererImpl() override;

    // The size of the target, for the alpha texture program.
    void setViewSize(int width, int height);
    Size getViewSize() const override { return viewSize_; }

    // Gets or makes the label with the id, and sets its text (unless `text` is empty) and then its font.
    bool createLabel(int32_t id, const LabelFontDesc& font, const std::string& text = {});
    // Null until the first `createLabel`; from then on a missing label is made. The pointer is good until 80 other
    // labels have been asked for.
    LabelSkia* getLabel(int32_t id);

    // Holds new labels; clear it after each frame.
    ReleasePool* getReleasePool() override { return &releasePool_; }
    // Resets the labels and drops the programs, atlases and scratch target, which come back on their next use.
    void releaseGLResources() override;

    ShaderProgram* getProgram(ProgramKind kind, const ProgramParams& params = {}) override;
    QuadShaderProgramBase<V3F_C4B_T2F_Quad>* getQuadProgram(QuadProgramKind kind, uint32_t flags) override;
    AutoPtr<PathTexture> getPathTexture(const Path& path) override;
    WritingPointsCache& writingPointsCache() override { return writingPoints_; }
    Texture2D& defaultTexture() override;
    Texture2D* getImageTexture(const std::string& path) override { return getImageTexture(path, maxTextureSize_); }
    Texture2D* getImageTexture(const std::string& path, int side) override;
    RendererResources& resources() override { return *resources_; }

private:
    SDFRendererImpl(int viewWidth, int viewHeight);
    void setUpAlphaTexture(ShaderProgram& program, float alpha) const;

    Size viewSize_;
    int maxTextureSize_;
    std::unique_ptr<RendererResources> resources_;
    ImageTextureCache imageTextures_;
    WritingPointsCache writingPoints_;
    std::map<ProgramKind, std::unique_ptr<ShaderProgram>> programs_;
    std::map<std::pair<QuadProgramKind, uint32_t>, std::unique_ptr<QuadShaderProgramBase<V3F_C4B_T2F_Quad>>>
        quadPrograms_;
    AutoPtr<Texture2D> scratch_;
    ReleasePool releasePool_;
    std::unique_ptr<LabelCacheInernal> labels_;
};

}  // namespace tervyn
