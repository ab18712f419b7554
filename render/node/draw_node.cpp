/*
 * Keeps coloured shapes as vertices in main memory and draws them in batches. The drawPoint(),
 * drawPolyline() and drawPolygon() calls only append vertices and mark their batch dirty; draw()
 * later uploads what changed and issues one GL call per batch that is not empty. Filled paths take
 * another route: each becomes a textured quad drawn from a distance field supplied by the
 * renderer. Since the vertices stay in memory, GL buffers can be dropped and rebuilt at the next
 * draw.
 */
#include "render/node/draw_node.h"

#include "render/gl/gl_error.h"
#include "render/node/node_renderer.h"

namespace tervyn {
namespace {

constexpr size_t kInitialTriangleVertices = 512;
constexpr size_t kInitialPointVertices = 64;
constexpr size_t kInitialLineVertices = 256;

constexpr int kDrawTrianglesSite = 518;
constexpr int kDrawLinesSite = 546;
constexpr int kDrawPointsSite = 575;

constexpr float kPathEdgeDistance = 0.5f;

// The order top-left, bottom-left, top-right, bottom-right is the one kQuadIndices expects.
std::array<Vec2, 4> cornersOf(const Rect& rect) {
    return {{rect.origin(), {rect.x, rect.bottom()}, {rect.right(), rect.y}, {rect.right(), rect.bottom()}}};
}

// The quad is larger than the path by the margin on each side, to match the border of the distance
// field. Vertices are white and carry only the opacity; the path's colour travels in the textColor
// uniform.
V3F_C4B_T2F_Quad pathQuad(const Rect& bounds, const PathTexture& field, uint8_t opacity) {
    constexpr float kMargin = PathTexture::kMargin;
    const auto positions =
        cornersOf({bounds.x - kMargin, bounds.y - kMargin, bounds.width + 2 * kMargin, bounds.height + 2 * kMargin});
    const auto texels = cornersOf(field.rect);

    V3F_C4B_T2F_Quad quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        quad[i].position = {positions[i].x, positions[i].y, 0};
        quad[i].color = {255, 255, 255, opacity};
        // Texels become fractions of the texture: x = 32 in a texture 128 wide gives 0.25.
        quad[i].texCoord = {texels[i].x / field.texture->getWidth(), texels[i].y / field.texture->getHeight()};
    }
    return quad;
}

}  // namespace

AutoPtr<DrawNode> DrawNode::create(ReleasePool* pool, float defaultLineWidth) {
    auto node = makeRef<DrawNode>(defaultLineWidth);
    if (!node->init()) return nullptr;
    if (pool) pool->keep(node);
    return node;
}

bool DrawNode::init() {
    setupBuffer();
    return true;
}

void DrawNode::releaseGLResources() {
    for (VertexBatch* batch : {&triangles_, &points_, &lines_}) {
        batch->buffer.reset();
        // The next bind() creates an empty buffer, so the vertices have to be uploaded again.
        batch->dirty = true;
    }
}

void DrawNode::draw(NodeRenderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    auto* labelRenderer = dynamic_cast<LabelNodeRenderer*>(renderer);
    // With another kind of renderer, or null, nothing is drawn at all, not even the plain batches.
    if (!labelRenderer) return;
    if (!triangles_.vertices.empty()) onDraw(*renderer, transform);
    if (!points_.vertices.empty()) onDrawGLPoint(*renderer, transform);
    if (!lines_.vertices.empty()) onDrawGLLine(*renderer, transform);
    for (const auto& [key, filled] : filledPaths_) drawFilledPath(*labelRenderer, filled, transform);
}

void DrawNode::clear() {
    // The dirty flag needs no change here: draw() skips an empty batch, and the next add() sets
    // the flag.
    for (VertexBatch* batch : {&triangles_, &points_, &lines_}) batch->vertices.clear();
    filledPaths_.clear();
    lineWidth_ = defaultLineWidth_;
    pointSize_ = 1;
}

void DrawNode::drawPoint(Vec2 point, const Color4F& color) {
    points_.add(point, color, {});
}

void DrawNode::drawPolyline(std::span<const Vec2> points, const Color4F& color, const VertexCallback& callback) {
    // GL_LINES takes separate pairs, so inner points are stored twice: 3 points give p0, p1, p1,
    // p2. The callback runs for both copies. Fewer than 2 points add nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        for (const Vec2 point : {points[i - 1], points[i]}) lines_.add(point, color, callback);
    }
}

void DrawNode::drawPolygon(std::span<const Vec2> points, const Color4F& fillColor, const VertexCallback& callback) {
    // A polygon of n points gives n - 2 triangles: 4 points become (0, 1, 2) and (0, 2, 3). Fewer
    // than 3 points add nothing.
    for (size_t i = 2; i < points.size(); ++i) {
        for (const Vec2 point : {points[0], points[i - 1], points[i]}) triangles_.add(point, fillColor, callback);
    }
}

void DrawNode::addFilledPath(const Path& path, const Color4F& color) {
    // For a known generation id the first colour stays, even if another is passed. The map also
    // makes paths draw in order of id, not of insertion.
    filledPaths_.try_emplace(path.generationId(), FilledPath{path, color});
}

void DrawNode::VertexBatch::add(Vec2 position, const Color4F& color, const VertexCallback& callback) {
    V2F_C4B_T2F vertex{position, Color4FToColor4B(color), {}, {}};
    if (callback) callback(vertex);
    vertices.push_back(vertex);
    dirty = true;
}

void DrawNode::VertexBatch::bind() {
    if (!buffer) buffer = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    if (dirty) glBufferData(GL_ARRAY_BUFFER, std::span(vertices).size_bytes(), vertices.data(), GL_STREAM_DRAW);
    dirty = false;
}

void DrawNode::setupBuffer() {
    blend_ = kBlendPremultiplied;
    // Only reserves main memory and makes no GL call, so a node can be created before there is a
    // GL context.
    triangles_.vertices.reserve(kInitialTriangleVertices);
    points_.vertices.reserve(kInitialPointVertices);
    lines_.vertices.reserve(kInitialLineVertices);
}

void DrawNode::onDraw(NodeRenderer& renderer, const Mat4& transform) {
    drawBatch(triangles_, GL_TRIANGLES, renderer.getProgram(ProgramKind::Draw), transform);
    drainGlErrorsAt("DrawNode::onDraw", kDrawTrianglesSite);
}

void DrawNode::onDrawGLPoint(NodeRenderer& renderer, const Mat4& transform) {
    drawBatch(points_, GL_POINTS, renderer.getProgram(ProgramKind::DrawPoints), transform);
    drainGlErrorsAt("DrawNode::onDrawGLPoint", kDrawPointsSite);
}

void DrawNode::onDrawGLLine(NodeRenderer& renderer, const Mat4& transform) {
    // GL draws no line thinner than a pixel, and refuses a width that is not positive.
    glLineWidth(lineWidth_ > 1 ? lineWidth_ : 1);
    drawBatch(lines_, GL_LINES, renderer.getProgram(ProgramKind::Draw), transform);
    drainGlErrorsAt("DrawNode::onDrawGLLine", kDrawLinesSite);
}

void DrawNode::drawBatch(VertexBatch& batch, GLenum mode, ShaderProgram* program, const Mat4& transform) {
    if (!program || !program->useProgram()) return;
    program->setUniform("u_alpha", getDisplayedOpacity() / 255.0f);
    program->setUniform("u_matrix", transform);
    if (mode == GL_POINTS) program->setUniform("u_pointSize", pointSize_);
    blend_.apply();

    const DefaultVertexArrayScope vertexArray;
    // The batch's buffer has to be bound before pushAttributes(), since GL ties attribute offsets
    // to the buffer bound at that time.
    batch.bind();
    program->pushAttributes();
    glDrawArrays(mode, 0, static_cast<GLsizei>(batch.vertices.size()));
    program->popAttributes();
}

void DrawNode::drawFilledPath(LabelNodeRenderer& renderer, const FilledPath& filled, const Mat4& transform) const {
    const AutoPtr<PathTexture> field = renderer.getPathTexture(filled.path);
    auto* program = field && field->texture ? renderer.getQuadProgram(QuadProgramKind::Sdf, 0) : nullptr;
    if (!program) return;

    const V3F_C4B_T2F_Quad quad = pathQuad(filled.path.bounds(), *field, getDisplayedOpacity());
    // The opacity in the quad is not multiplied into the colour, so this uses straight blending
    // instead of blend_. The quad is a local and has to outlive processInput() below.
    program->setDrawData(kBlendStraightOver, &quad, kQuadIndices.data(), 1, transform);
    program->setUniform("textColor", filled.color);
    program->setUniform("kokEnabled", 0);
    program->setUniform("kokPadFactor", 0.0f);
    program->setUniform("scale", kPathEdgeDistance);
    program->setUniform("distanceSlope", 0.0f);
    program->processInput(field->texture.get());
}

}  // namespace tervyn
