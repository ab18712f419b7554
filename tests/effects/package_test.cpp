/*
 * Sets uniforms and macros and reads configuration through a callback, then checks what that
 * leaves in the filter program. The fixture gives the program an empty pass, whose uniform list
 * serves both as the declared input and as the place where written values land. The last two tests
 * go on to geometry: how a stored placement moves a sprite, and how a posed rectangle ends up in
 * clip space.
 */
#include <gmock/gmock.h>

#include "effects/package/effect_pass.h"
#include "effects/package/other_passes.h"
#include "effects/package/shader_param_callback.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;
using Floats = std::vector<float>;

class ScriptCallback : public testing::Test {
protected:
    ScriptCallback() { program.pass = std::make_shared<EffectPass>(); }

    void declare(const std::string& name, EffectUniformType type, const std::vector<double>& values) {
        uniforms().push_back({.name = name, .type = type, .keys = {{0, values}}, .declared = true});
    }
    EffectUniformList& uniforms() const { return program.pass->uniforms; }
    std::vector<double> valuesOf(size_t index) const { return uniforms().at(index).keys.at(0).values; }

    // Must stay in front of the callback, which is built from it.
    FilterProgram program{VFT_ID_ANIMATION};
    QZShaderParamCallBack callback{program};
};

TEST_F(ScriptCallback, ADeclaredUniformTakesOnlyWhatFitsItsType) {
    declare("count", EffectUniformType::Int, {1});
    declare("list", EffectUniformType::FloatArray, {1, 2, 3});
    // Names match whatever their case, and an Int takes the first value cut towards zero, so -2.7
    // gives -2.
    callback.setUniform("glow", "COUNT", Floats{-2.7f, 5});
    callback.setUniform("glow", "list", Floats{8, 9});
    // Five sevens, too many for an array of three, so the write is dropped whole. The shorter
    // write before it replaced two values and left the third.
    callback.setUniform("glow", "list", Floats(5, 7));
    // Kept apart from the declared count, which stays at -2.
    callback.setUniform("pen", "count", Floats{4});
    EXPECT_THAT(valuesOf(0), ElementsAre(-2));
    EXPECT_THAT(valuesOf(1), ElementsAre(8, 9, 3));
    EXPECT_EQ(uniformValueOr(uniforms(), "pen", "count", 0), 4);
}

TEST_F(ScriptCallback, OnlyAChangedMacroAsksForARebuild) {
    callback.enableMacro("", "TAPS", 3.2f);
    EXPECT_TRUE(std::exchange(program.dirty, false));
    // 3.9 is cut to 3, the value that 3.2 already gave, so nothing changes. The name matches
    // without regard to case, which is why one macro remains at the end.
    callback.enableMacro("", "taps", 3.9f);
    EXPECT_FALSE(program.dirty);
    callback.enableMacro("", "taps", 4);
    EXPECT_TRUE(program.dirty);
    EXPECT_THAT(program.macros, ElementsAre(ShaderMacro{"TAPS", 4}));
}

// Each step adds a stronger source and leaves the weaker ones in place, so the answer shows which
// one wins.
TEST_F(ScriptCallback, ConfigurationComesFromTheHostThenThePackageThenTheFrame) {
    const auto time = [&] { return callback.getConfiguration("default", "time"); };
    callback.frame.time = 1;
    uniforms().push_back({.name = "time"});  // without key frames
    EXPECT_EQ(time(), Value(1.0f));
    uniforms().back().keys = {{0, {2}}};
    EXPECT_EQ(time(), Value(2.0f));
    QZAddEffectExtParam(&program, "time", 3);
    EXPECT_EQ(time(), Value(3.0f));
    program.pass->scriptConfig.push_back({.name = "time", .text = "four"});
    EXPECT_EQ(time(), Value("four"));
    callback.frame.hostParameters["time"] = Value(5);
    EXPECT_EQ(time(), Value(5));
}

TEST_F(ScriptCallback, AFiltersPlacementReachesItsSpriteAtOnce) {
    callback.setUniform("pen", "targetMatrix", Matrix3::translation(5, 6).m);
    callback.setUniform("pen", "original", Floats{1, 2, 3, 4});
    callback.setUniform("other", "original", Floats{9, 9, 9, 9});
    FilterProgram sprite(VFT_ID_ANIMATION_OTHER);
    sprite.pass = std::make_shared<EffectPass>();
    ScriptPlacement placement;
    UpdateFilterParamList(sprite, uniforms(), "pen", placement);
    // The rectangle at (1, 2) of 3 by 4 moves by (5, 6), so its corners span 6 to 9 and 8 to 12.
    // The values stored for "other" play no part.
    EXPECT_THAT(TransformQuad(placement.rect, placement.matrix), ElementsAre(6, 8, 9, 8, 6, 12, 9, 12));
}

TEST(QuadGeometry, MirrorsThenTurnsThenAppliesTheTargetMatrix) {
    const QuadPose pose{.angle = 90, .pivot = {20, 10}, .flipX = true};
    // The left edge 30.9 is cut to 30, which puts the pivot at (50, 50). The corner (30, 40) is
    // mirrored to (70, 40), turned to (40, 30) and moved to (90, 30). In a target of 200 by 100
    // that is (-0.1, -0.4). Turning before mirroring would send it elsewhere.
    EXPECT_THAT(QuadToClipSpace({200, 100}, Matrix3::translation(50, 0), {30.9f, 40, 40, 20}, pose),
                Pointwise(FloatNear(1e-5f), Floats{-0.1f, -0.4f, -0.1f, 0.4f, 0.1f, -0.4f, 0.1f, 0.4f}));
}

}  // namespace
}  // namespace tervyn::test
