#pragma once

#include <vector>

#include "render/base/path.h"
#include "render/base/release_pool.h"
#include "render/gl/general_programs.h"
#include "render/gl/gl_state.h"
#include "render/gl/sdf_programs.h"
#include "render/gl/texture_2d.h"

namespace tervyn {

// How the AlphaTexture program is set up. The label renderer reads only the alpha.
struct ProgramParams {
    float alpha = 1;
    BlendFunc blend = kBlendSourceAlpha;
    Mat4 matrix = {};     // takes the place of the view's projection when it scales or turns
    Rect placement = {};  // the target rectangle under that matrix
};

// What nodes draw with: cached programs, a release pool and a stack of render targets. GL thread only.
class NodeRenderer : public RefCountedObject {
public:
    // Drops the renderer's caches and GL objects.
    virtual void releaseGLResources() = 0;
    virtual Size getViewSize() const { return {1, 1}; }
    virtual ReleasePool* getReleasePool() = 0;

    // The cached program of the kind, compiled and current; null for an unknown kind.
    virtual ShaderProgram* getProgram(ProgramKind kind, const ProgramParams& params = {}) = 0;

    // Saves and restores the bound frame buffer and the viewport. A pop without a push does nothing.
    void pushFrameBufferState();
    void popFrameBufferState();

private:
    std::vector<FrameBufferState> savedStates_;
};

// The distance field of a filled path.
struct PathTexture : RefCountedObject {
    // Path units by which the field reaches beyond the path's bounds on each side.
    static constexpr float kMargin = 2;

    AutoPtr<Texture2D> texture;
    Rect rect;  // the used texels
};

// What the label renderer adds. Draw nodes appear only with a renderer of this kind.
class LabelNodeRenderer : public NodeRenderer {
public:
    // The cached program, compiled and ready to draw; null for the kind None.
    virtual QuadShaderProgramBase<V3F_C4B_T2F_Quad>* getQuadProgram(QuadProgramKind kind, uint32_t flags) = 0;

    // Empty when the path has no field.
    virtual AutoPtr<PathTexture> getPathTexture(const Path& path) = 0;
};

}  // namespace tervyn
