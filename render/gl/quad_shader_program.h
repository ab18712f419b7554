#pragma once

#include "render/gl/shader_program.h"
#include "render/gl/vertex_types.h"

namespace tervyn {

// Draws any number of quads of one vertex type from GL buffers. A subclass's constructor calls setupQuadProgram.
// Instantiated for V3F_C4B_T2F_Quad and V2F_C4B_T2F_Quad.
template <typename Quad>
class QuadShaderProgramBase : public ShaderProgram {
public:
    using ShaderProgram::ShaderProgram;

    // Sets "u_matrix", the blending and the quads of the next draws. Both arrays must outlive those draws. `indices`
    // has six entries for each quad up to kMaxQuadsPerBatch; further quads are drawn in batches that reuse them.
    void setDrawData(const BlendFunc& blend, const Quad* quads, const uint16_t* indices, size_t quadCount,
                     const Mat4& matrix);

    void releaseProgram() override;

protected:
    enum AttributeLocation : GLint { PositionLocation, ColorLocation, TexCoordLocation, FirstFreeLocation };

    // Selects the indexed draw and the sampler "u_texture", and defines the attributes.
    void setupQuadProgram();

    // Position, colour and texture coordinates; overrides add to them.
    virtual void defineAttributes();

    // "a_position", "a_color" and "a_texCoord"; overrides add to them.
    void bindAttributeLocations(GLuint programId) override;

    bool drawIndexed() override;

private:
    void setupVBO();

    GlBuffer vertexBuffer_;
    GlBuffer indexBuffer_;
    std::span<const Quad> quads_;
    const uint16_t* indices_ = nullptr;
};

extern template class QuadShaderProgramBase<V3F_C4B_T2F_Quad>;
extern template class QuadShaderProgramBase<V2F_C4B_T2F_Quad>;

// Vertex colour times texture.
class QuadShaderProgram : public QuadShaderProgramBase<V3F_C4B_T2F_Quad> {
public:
    QuadShaderProgram();
};

// Describes a vertex type's position, colour and texture coordinates at locations 0, 1 and 2.
template <typename Vertex>
void defineVertexAttributes(ShaderProgram& program) {
    constexpr GLint kPositionComponents = sizeof(Vertex::position) / sizeof(float);
    program.setVertexAttribute({0, kPositionComponents, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, position)});
    program.setVertexAttribute({1, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, color)});
    program.setVertexAttribute({2, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, texCoord)});
}

}  // namespace tervyn
