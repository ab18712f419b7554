// The renderer and the canvas node on a real context, where no export reaches them.
#include <filesystem>
#include <functional>

#include "doodle/brush_preset.h"
#include "doodle/doodle_node.h"
#include "doodle/doodle_renderer.h"
#include "doodle/painting_ops.h"
#include "render/context/opengl_ctx.h"
#include "tests/doodle/settings_support.h"
#include "tests/support/doodle_builder.h"
#include "tests/support/files.h"
#include "tests/support/gl_context.h"

namespace tervyn::test {
namespace {

// Not divisible by 4 on purpose. OpenGL by default pads rows to 4 bytes, so a row of 101 one-byte
// pixels takes 104, and code that forgets this skews the picture.
constexpr int kWidth = 101;
constexpr int kHeight = 60;

// Draws a node into an off-screen target and reads it back. The target and the renderer are made
// from the context, so it must be declared before them; members are also destroyed in reverse
// order, the context after both.
class DoodleCanvas : public GlTest {
protected:
    Picture shown() const { return Picture::fromBgra(apiOpenGLReadPixels(target_).data(), kWidth, kHeight); }
    Picture draw() {
        // The target is emptied for each draw, so what shows up in it comes from this visit, while
        // the node keeps its own canvas between draws.
        target_.clear();
        node_->visit(&renderer_, Mat4::orthographic(kWidth, kHeight), 0);
        return shown();
    }

    OpenglCtx ctx_;
    FrameBufferNode& target_ = *apiOpenGLEnsureFrameBuffer(ctx_, target_key::kMain, kWidth, kHeight);
    DoodleRenderImpl renderer_{ctx_, kWidth, kHeight};
    AutoPtr<DoodleNode> node_ = makeRef<DoodleNode>(makeRef<CoreResourceInterfaceImpl>(), Size{kWidth, kHeight});
};

DoodleBatchOp strokeOf(uint32_t color, const std::vector<Vec2>& points) {
    DoodleBatchOp stroke;
    for (const Vec2 point : points) stroke.points.push_back({point});
    stroke.color = color;
    stroke.brushSize = 6;
    // Zero falls back to the smallest step, half a pixel, which makes the line solid.
    stroke.spacing = 0;
    return stroke;
}

TEST_F(DoodleCanvas, EveryProgramVariantCompilesOnce) {
    for (int32_t kind = 0; kind <= 4; ++kind) {
        // The three low bits switch grain, distance mask and source texture, and the remainder by
        // 3 runs through the effects as well. That makes 40 requests, not every combination of
        // switches and effect.
        for (int flags = 0; flags < 8; ++flags) {
            DabProgramParams params;
            params.grain = flags & 1;
            params.distanceMask = flags & 2;
            params.sourceTexture = flags & 4;
            params.effect = BrushEffect{flags % 3};
            const DoodleShaderProgram* program = renderer_.getDoodleProgram(DoodleProgramKind{kind}, params);
            EXPECT_TRUE(program->isExecutable()) << kind << " with " << flags;
            // The same pointer means that the program was kept, not compiled again.
            EXPECT_EQ(renderer_.getDoodleProgram(DoodleProgramKind{kind}, params), program);
        }
    }
    // Kinds outside the known ones give null instead of a program.
    EXPECT_FALSE(renderer_.getDoodleProgram(DoodleProgramKind{5}));
    EXPECT_FALSE(renderer_.getPassProgram(PassProgramKind{0x200003}));
    EXPECT_FALSE(renderer_.getProgram(ProgramKind{7}));
}

TEST_F(DoodleCanvas, ScratchTexturesStayWithinTheirBudget) {
    const auto texture = [&](const char* name) { return renderer_.getTexture(name, 2560, 2560); };  // 25 MiB
    // Holding both textures keeps their addresses taken, so an equal pointer later proves the same
    // texture and not a new one in its place.
    const AutoPtr<Texture2D> first = texture("first"), second = texture("second");
    EXPECT_EQ(texture("first"), first);
    // Three textures need 75 MiB, which is over the budget. The second was used longest ago, since
    // the first has just been asked for again, so the second is let go and the test holds its last
    // reference.
    texture("third");
    EXPECT_EQ(texture("first"), first);
    EXPECT_EQ(second->referenceCount(), 1);
    // A texture of 64 MiB is handed out but not kept: the returned pointer is its one owner.
    EXPECT_EQ(renderer_.getTexture("huge", 4096, 4096)->referenceCount(), 1);
}

TEST_F(DoodleCanvas, AStrokeOfMoreDabsThanOneDrawHoldsIsPaintedToItsEnd) {
    std::vector<Vec2> points;
    // 119 crossings of 80 pixels at half a pixel each make 19,040 dabs.
    for (int i = 0; i < 120; ++i) points.push_back({i % 2 ? 90.0f : 10.0f, 10});  // 19,000 dabs
    points.push_back({90, 50});
    DoodleBatchOp stroke = strokeOf(0xFFFF0000, points);
    stroke.opacity = 0.5f;
    node_->setBatch(std::array{stroke});
    const Picture picture = draw();
    // The dabs overlap many times over, yet the opacity of one half applies once, to the stroke as
    // a whole.
    EXPECT_THAT(picture.at(50, 10), IsColor({127, 0, 0, 127}));
    // This pixel lies on the last segment, so it is missing if the dabs after the first draw call
    // are lost.
    EXPECT_THAT(picture.at(90, 49), IsColor({127, 0, 0, 127}));
}

TEST_F(DoodleCanvas, ClearsEraseWhatCameBefore) {
    DoodleBatchOp clear;
    clear.type = DoodleBatchOp::Type::Clear;
    clear.color = 0xFF0000FF;
    node_->setBatch(std::array{strokeOf(0xFFFF0000, {{10, 10}}), clear, strokeOf(0xFF00FF00, {{30, 10}})});
    EXPECT_THAT(draw().at(10, 10), IsColor(kBlue));
    EXPECT_THAT(draw().at(30, 10), IsColor(kGreen));
    node_->clearCanvas();
    EXPECT_EQ(draw().count(kClear), kWidth * kHeight);

    // The batch is painted by the first draw and not again. Once the GL resources are gone nothing
    // brings the canvas back, and it shows up clear, not blue.
    node_->setBatch(std::array{clear});
    draw();
    renderer_.releaseGLResources();
    EXPECT_EQ(draw().count(kClear), kWidth * kHeight);
}

TEST_F(DoodleCanvas, AFloodFillOfAnOddWidthIsNotSkewed) {
    DoodleBatchOp fill = strokeOf(0xFF00FF00, {{5, 5}});
    fill.type = DoodleBatchOp::Type::Fill;
    // The stroke is a wall 6 pixels wide about x = 40 and runs past both edges, so the fill cannot
    // leak around it. It covers 37 to 43, and the green must end at 37 in every row.
    node_->setBatch(std::array{strokeOf(0xFFFF0000, {{40, -9}, {40, 70}}), fill});
    EXPECT_EQ(draw().boundsOf(kGreen), (Box{0, 0, 37, kHeight}));
}

TEST_F(DoodleCanvas, AnUnchangedBatchIsNotPaintedAgain) {
    DoodleBuilder doodle(kWidth, kHeight);
    // NaN is not equal to itself, so a comparison of the opacities as numbers would find the first
    // stroke changed on every call.
    for (float y = 5; y < 55; ++y) doodle.stroke(kRed, {{10, y}, {90, y}}).fOpacity = y < 6 ? NAN : 1;
    doodlePaintingOps painter(ctx_, kWidth, kHeight);
    const auto drawsSomething = [&] {
        GLuint query = 0, anyPassed = 0;
        glGenQueries(1, &query);
        // The query tells whether any sample was drawn between its begin and end, and reading the
        // result waits for the GPU.
        glBeginQuery(GL_ANY_SAMPLES_PASSED, query);
        target_.bind();
        painter.render(doodle.block);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &anyPassed);
        glDeleteQueries(1, &query);
        return anyPassed != 0;
    };
    // With the layer placed outside the target, only painting touches any pixel.
    doodle.block.fLeft = 2;
    doodle.block.fRight = 3;
    EXPECT_TRUE(drawsSomething());
    EXPECT_FALSE(drawsSomething());
    // The change sits in the second stroke, so comparing the head of the list would miss it.
    doodle.block.pBatchOps->pNext->fGreen = 1;
    EXPECT_TRUE(drawsSomething());
    EXPECT_FALSE(drawsSomething());
}

// The header of a grey brush file, and its levels: 0 where `inked`, else 255.
std::string gbrBlock(int side, const std::function<bool(int x, int y)>& inked) {
    constexpr uint32_t kHeaderSize = 28;
    constexpr uint32_t kMagic = 0x47494D50;
    constexpr uint32_t kSpacingPercent = 100;
    std::string bytes;
    // Seven fields without the name length, which makes the 28 bytes of the header.
    for (const uint32_t field : {kHeaderSize, 2u, uint32_t(side), uint32_t(side), 1u, kMagic, kSpacingPercent}) {
        for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<char>(field >> shift));
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) bytes.push_back(static_cast<char>(inked(x, y) ? 0 : UINT8_MAX));
    }
    return bytes;
}

// One dab of the brush of this type and file, as a preset's picture tip would be painted.
DoodleBatchOp dabOf(const std::string& type, const std::string& file) {
    // A preset accepts names inside its own folder, so the file must lie beside preset.json and is
    // given by its bare name.
    const std::string name = std::filesystem::path(file).filename();
    BrushPreset preset = BrushPresetCache().loadBrushPreset(
        scratchFile("preset.json", R"({"config": {"pngBrush": {"scale": 0.4, "filename": ")" + name + "\"}}})"));
    // The preset is read as a picture brush and then switched to the wanted type. Scale and all
    // other settings stay equal, so a difference in the result comes from the tip file.
    preset.brushDefinition->insert_or_assign("type", Value(type));
    DoodleBatchOp stroke = strokeOf(0xFFFF0000, {{50, 30}});
    stroke.brushSize = 50;
    stroke.spacing = 1;
    stroke.settings = buildBrushSettings({}, preset);
    return stroke;
}

TEST_F(DoodleCanvas, GbrAndGihFilesPaintTheirTipsAsAPictureDoes) {
    constexpr int kSide = 20;
    const auto inked = [](int x, int y) { return x < 5 || y >= kSide - 5; };  // an L
    Picture tip(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) tip.at(x, y) = inked(x, y) ? kWhite : kClear;
    }
    // The tip of 20 pixels becomes 50 about (50, 30), from 25 to 75 across and 5 to 55 down. The
    // upright stroke of the L then ends at x = 37.5 and its foot begins at y = 42.5.
    node_->setBatch(std::array{dabOf("png_brush", tip.save(scratchPath("tip.png")))});
    const Picture fromPicture = draw();
    EXPECT_THAT(fromPicture.at(30, 20), IsColor(kRed));  // the upright stroke of the L, 50 pixels high
    EXPECT_THAT(fromPicture.at(60, 50), IsColor(kRed));
    EXPECT_THAT(fromPicture.at(60, 20), IsColor(kClear));

    const std::string gbr = gbrBlock(kSide, inked);
    const std::string files[][2] = {{"gbr_brush", scratchFile("tip.gbr", gbr)},
                                    {"gih_brush", scratchFile("tip.gih", "L\n1 ncells:1 dim:1\n" + gbr)}};
    for (const auto& [type, file] : files) {
        node_->setBatch(std::array{dabOf(type, file)});
        // The three formats must agree to the pixel, so none may flip, shift or invert the tip.
        EXPECT_EQ(distance(draw(), fromPicture), 0) << type;
    }
}

}  // namespace
}  // namespace tervyn::test
