#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "render/base/path.h"
#include "render/gl/blend_func.h"
#include "render/gl/gl_object.h"
#include "render/gl/vertex_types.h"
#include "render/node/node.h"

namespace tervyn {

class LabelNodeRenderer;
class ShaderProgram;

// Collects coloured triangles, points, lines and filled paths, and draws them in that order with a LabelNodeRenderer.
// Its GL buffers are made by the first draw that needs them.
class DrawNode : public Node {
public:
    // May change each new vertex before it is stored.
    using VertexCallback = std::function<void(V2F_C4B_T2F& vertex)>;

    explicit DrawNode(float defaultLineWidth = 1) : defaultLineWidth_(defaultLineWidth), lineWidth_(defaultLineWidth) {}

    // A pool, when given, holds a reference of its own until it is next cleared.
    static AutoPtr<DrawNode> create(ReleasePool* pool, float defaultLineWidth = 1);

    bool init() override;
    void releaseGLResources() override;
    void draw(NodeRenderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Removes all geometry and restores the line width and the point size.
    void clear();

    void drawPoint(Vec2 point, const Color4F& color);
    void drawPolyline(std::span<const Vec2> points, const Color4F& color, const VertexCallback& callback = {});

    // A fan from the first point, so the polygon should be convex.
    void drawPolygon(std::span<const Vec2> points, const Color4F& fillColor, const VertexCallback& callback = {});

    // A path that is already there is not added again.
    void addFilledPath(const Path& path, const Color4F& color);

    // Both are in pixels of the target, whatever the node's scale.
    void setLineWidth(float width) { lineWidth_ = width; }
    void setPointSize(float size) { pointSize_ = size; }

    // For triangles, points and lines, whose colours are premultiplied.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

private:
    struct VertexBatch {
        std::vector<V2F_C4B_T2F> vertices;
        GlBuffer buffer;
        bool dirty = true;

        void add(Vec2 position, const Color4F& color, const VertexCallback& callback);
        void bind();
    };

    struct FilledPath {
        Path path;
        Color4F color;
    };

    void setupBuffer();
    void onDraw(NodeRenderer& renderer, const Mat4& transform);
    void onDrawGLPoint(NodeRenderer& renderer, const Mat4& transform);
    void onDrawGLLine(NodeRenderer& renderer, const Mat4& transform);
    void drawBatch(VertexBatch& batch, GLenum mode, ShaderProgram* program, const Mat4& transform);
    void drawFilledPath(LabelNodeRenderer& renderer, const FilledPath& filled, const Mat4& transform) const;

    VertexBatch triangles_;
    VertexBatch points_;
    VertexBatch lines_;
    std::map<uint32_t, FilledPath> filledPaths_;  // by generation id
    BlendFunc blend_ = kBlendPremultiplied;
    float defaultLineWidth_;
    float lineWidth_;
    float pointSize_ = 1;
};

}  // namespace tervyn
