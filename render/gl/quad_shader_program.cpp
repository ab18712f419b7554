/*
 * Draws quads through two GL buffers that are refilled at each draw. Linking calls
 * bindAttributeLocations, which also creates the buffers. setDrawData then keeps pointers to the
 * caller's arrays, and drawIndexed uploads them batch by batch. Since setDrawData does nothing on
 * an unlinked program, it has to follow compileAndLink.
 */
#include "render/gl/quad_shader_program.h"

#include <algorithm>
#include <type_traits>

#include "render/embedded.h"
#include "render/gl/gl_error.h"

namespace tervyn {
namespace {

constexpr int kSetupVboSite = 176;

}  // namespace

template <typename Quad>
void QuadShaderProgramBase<Quad>::setDrawData(const BlendFunc& blend, const Quad* quads, const uint16_t* indices,
                                              size_t quadCount, const Mat4& matrix) {
    if (!isExecutable()) return;
    setUniform("u_matrix", matrix);
    setBlendFunc(blend);
    // A null array is stored with a count of 0, which drawIndexed answers with false.
    quads_ = {quads, quads ? quadCount : 0};
    indices_ = indices;
}

template <typename Quad>
void QuadShaderProgramBase<Quad>::releaseProgram() {
    vertexBuffer_.reset();
    indexBuffer_.reset();
    // Forgetting the caller's arrays keeps a recompiled program from drawing them before the next
    // setDrawData.
    quads_ = {};
    indices_ = nullptr;
    ShaderProgram::releaseProgram();
}

template <typename Quad>
void QuadShaderProgramBase<Quad>::setupQuadProgram() {
    setDrawMode(GL_TRIANGLES);
    defineAttributes();
    setSamplerNames({"u_texture"});
}

template <typename Quad>
void QuadShaderProgramBase<Quad>::defineAttributes() {
    defineVertexAttributes<typename Quad::value_type>(*this);
}

template <typename Quad>
void QuadShaderProgramBase<Quad>::bindAttributeLocations(GLuint programId) {
    glBindAttribLocation(programId, PositionLocation, "a_position");
    glBindAttribLocation(programId, ColorLocation, "a_color");
    glBindAttribLocation(programId, TexCoordLocation, "a_texCoord");
    setupVBO();
}

template <typename Quad>
bool QuadShaderProgramBase<Quad>::drawIndexed() {
    if (quads_.empty() || !indices_) return false;
    // The indices are uploaded once, for the largest batch. Each batch of vertices goes to the
    // start of the vertex buffer, so the same indices fit them all. With a limit of 100, 250 quads
    // would be drawn as 100, 100 and 50.
    const size_t batchSize = std::min(quads_.size(), kMaxQuadsPerBatch);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, batchSize * kIndicesPerQuad * sizeof(uint16_t), indices_, GL_STATIC_DRAW);
    // Attribute offsets refer to the buffer bound to GL_ARRAY_BUFFER at this point, so the vertex
    // buffer must be bound before. Refilling it in the loop keeps its name, and the attributes
    // stay valid.
    pushAttributes();

    for (size_t first = 0; first < quads_.size(); first += batchSize) {
        const auto batch = quads_.subspan(first, std::min(batchSize, quads_.size() - first));
        glBufferData(GL_ARRAY_BUFFER, batch.size_bytes(), batch.data(), GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.size() * kIndicesPerQuad), GL_UNSIGNED_SHORT, nullptr);
    }
    return drainGlErrors("DrawIndices");
}

template <typename Quad>
void QuadShaderProgramBase<Quad>::setupVBO() {
    vertexBuffer_ = GlBuffer::create();
    indexBuffer_ = GlBuffer::create();
    drainGlErrorsAt(std::is_same_v<Quad, V3F_C4B_T2F_Quad> ? "QuadShaderProgramBase<struct V3F_C4B_T2F_Quad>::setupVBO"
                                                           : "QuadShaderProgramBase<struct V2F_C4B_T2F_Quad>::setupVBO",
                    kSetupVboSite);
}

// The member templates are defined here, so these instantiations supply what the header declares
// as extern.
template class QuadShaderProgramBase<V3F_C4B_T2F_Quad>;
template class QuadShaderProgramBase<V2F_C4B_T2F_Quad>;

QuadShaderProgram::QuadShaderProgram() : QuadShaderProgramBase(embedded::kSpriteQuadVert, embedded::kSpriteQuadFrag) {
    setupQuadProgram();
}

}  // namespace tervyn
