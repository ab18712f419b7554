// Small GL steps that the canvas and its painters share. Canvas y and GL's rows both count from the picture's top.
#pragma once

#include <array>
#include <optional>

#include "render/gl/shader_program.h"
#include "render/gl/texture_2d.h"
#include "render/node/node_renderer.h"

namespace tervyn {

// Restores the bound frame buffer and the viewport at the end of a scope.
class RenderTargetScope {
public:
    explicit RenderTargetScope(NodeRenderer& renderer) : renderer_(renderer) { renderer_.pushFrameBufferState(); }
    RenderTargetScope(const RenderTargetScope&) = delete;
    RenderTargetScope& operator=(const RenderTargetScope&) = delete;
    ~RenderTargetScope() { renderer_.popFrameBufferState(); }

private:
    NodeRenderer& renderer_;
};

// Limits clears and draws to the pixels that an area touches, or lifts any limit, for a scope.
class ClipScope {
public:
    explicit ClipScope(const std::optional<Rect>& area);
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope();

private:
    bool wasClipping_;
    std::array<GLint, 4> previousBox_{};
};

// Clears the bound frame buffer.
void clearTarget(Color4B color = {});

// Binds the texture's frame buffer and makes it transparent.
bool beginDrawingInto(Texture2D& texture);

// A texture that is drawn pixel for pixel needs no filtering, which is much of a draw's cost without a GPU.
void setSmoothSampling(Texture2D& texture, bool smooth);

// Replaces `to` with `from`, which has the same size, and leaves `to` bound. Far cheaper than a draw.
bool copyPixels(Texture2D& from, Texture2D& to);

// Draws the inputs onto the program's target rectangle with their first row at its top.
bool drawUpright(ShaderProgram& program, const ShaderProgram::Inputs& inputs);

}  // namespace tervyn
