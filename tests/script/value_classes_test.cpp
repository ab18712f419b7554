/*
 * Compares the text of evaluated script expressions with expected text, for the native value
 * classes and for tweens. Helpers that an evaluate call puts on globalThis serve the later
 * expressions of the same test, so that call has to come first. The expected texts also fix float
 * rounding, error messages and whether a result shares its native object. ValueClasses and Tweens
 * are the same fixture under two suite names.
 */
#include "tests/script/script_fixture.h"

namespace tervyn::test {
namespace {

using ValueClasses = ScriptTest;

// Sorting makes the check independent of registration order, but a name added to Tervyn has to be
// added here too.
TEST_F(ValueClasses, GlobalHoldsBothBuiltInModules) {
    expectResults({
        {"Object.keys(Tervyn).sort()",
         "Color,Mat4,Quaternion,Rect,TextBaseConfig,TextDiffConfig,Tween,Vec2,Vec3,Vec4,createTween,getCVResult,"
         "getVersion,objectToArray"},
        {"getVersion()", "2"},
        {"[typeof console.log, typeof print]", "function,function"},
    });
}

// A missing argument is undefined and so NaN, while null and false give 0. Components are 32-bit
// floats, which is why 0.1 reads back as 0.10000000149011612.
TEST_F(ValueClasses, ArgumentsConvertAsInTheLanguage) {
    expectResults({
        {"[new Vec2().x, new Vec3(1).z]", "NaN,NaN"},
        {"new Vec4(null, false, true, '2')", "Vec4  0.000000,0.000000,1.000000,2.000000"},
        {"new Vec2(0.1, 0).x", "0.10000000149011612"},
        {"new Vec2({valueOf() { throw 'mine'; }}, 0)", "mine"},
        {"new Vec2(0, 0).mix({}, 1)", "TypeError: Vec2 object expected"},
        {"Vec3.prototype.add.call(new Vec2(1, 2), new Vec3(1, 2, 3))", "TypeError: Vec3 object expected"},
        {"Vec2.prototype.x", "TypeError: Vec2 object expected"},
        {"Vec2(1, 2)", "TypeError: must be called with new"},
        {"[Vec3.length, Vec3.prototype.mix.length, Vec3.name, Object.keys(Vec2.prototype)]",
         "3,2,Vec3,mix,add,set,x,y,toString"},
        {"new (class extends Vec2 { sum() { return this.add(this).y; } })(1, 2).sum()", "4"},
    });
}

// Vec2's set gives a new wrapper round the same object: r === v is false, yet r.x = 9 shows in
// v.x. getPosition and getBlingPoints share as well, whereas add gives a copy. mix extrapolates
// past 1: for z, 10 * (1 - 2) + 6 * 2 = 2.
TEST_F(ValueClasses, ResultsShareOrCopyTheNativeObject) {
    expectResults({
        {"((v, r = v.set(1, 2)) => (r.x = 9, [r === v, v.x, v.y]))(new Vec2(0, 0))", "false,9,2"},
        {"new Vec4().set(1, 2, 3, 4)", "null"},
        {"new Vec4(0, 0, 10, 0).mix(new Vec4(2, 4, 6, 8), 2)", "Vec4  4.000000,8.000000,2.000000,16.000000"},
        {"(v => (v.add(v).x = 5, v))(new Vec3(1, 2, 3))", "Vec3  1.000000,2.000000,3.000000"},
        {"(r => (r.getPosition().x = 9, r.setSize(5, 6), r))(new Rect(1, 2, 3, 4))",
         "Rect xywh: 9.000000,2.000000,5.000000,6.000000"},
        {"(getCVResult().getBlingPoints()[1].y = 0.5, getCVResult().getBlingPoints().map(p => p.y))",
         "0.15000000596046448,0.5,0.44999998807907104,0.75"},
    });
}

// The scale works about the centre (0.5, 0.5), so x becomes 2 * (x - 0.5) + 0.5 + 1, which takes 1
// to 2.5. transformVec3 leaves the translation out and gives 2.
TEST_F(ValueClasses, RotationsAndMatrices) {
    evaluate("globalThis.m = new Mat4().TRS(new Vec3(1, 0, 0), new Quaternion(), new Vec3(2, 2, 1))");
    expectResults({
        {"new Quaternion().euler(new Vec3(0, 0, 90))", "Quaternion  0.000000,0.000000,-0.707107,0.707107"},
        {"m.transformVec4(new Vec4(1, 0.5, 0, 1))", "Vec4  2.500000,0.500000,0.000000,1.000000"},
        {"m.transformVec3(new Vec3(1, 0.5, 0))", "Vec3  2.000000,1.000000,0.000000"},
        {"m",
         "Mat4: \n[2.000000,0.000000,0.000000,0.500000\n0.000000,2.000000,0.000000,-0.500000\n"
         "0.000000,0.000000,1.000000,0.000000\n0.000000,0.000000,0.000000,1.000000]\n"},
    });
}

// Each parse starts from all ones, so the zeros for a text without # or with too few digits show
// that failure clears the colour. #F00 is read digit by digit, which makes F 15 and not 255; six
// digits are read in pairs. A digit that completes no channel is dropped, like the 4 in #1020304.
TEST_F(ValueClasses, ColoursParseAndTurnIntoBytes) {
    evaluate("globalThis.bytes = c => [c.r, c.g, c.b, c.a].map(v => Math.round(v * 255))");
    for (const auto& [text, expected] : std::map<std::string, std::string>{{"#FF0000", "255,0,0,255"},
                                                                           {"#00FF0080", "0,255,0,128"},
                                                                           {"#F00", "15,0,0,255"},
                                                                           {"#F00A1", "15,0,0,10"},
                                                                           {"#1020304", "16,32,48,255"},
                                                                           {"#GG0001", "0,0,1,255"},
                                                                           {"FF0000", "0,0,0,0"},
                                                                           {"#12", "0,0,0,0"}}) {
        EXPECT_EQ(evaluate("bytes(new Color().set(1, 1, 1, 1).parse('" + text + "'))"), expected) << text;
    }
    // The configuration cuts 0.5 * 255 = 127.5 to 127, where the rounding in bytes() alone would
    // give 128. A NaN alpha zeroes all four channels.
    expectResults({
        {"bytes(new TextBaseConfig().setColor(new Color().set(1.2, -0.5, 0.5, 1)).getColor())", "255,0,127,255"},
        {"bytes(new TextBaseConfig().setColor(new Color().set(1, 1, 1, NaN)).getColor())", "0,0,0,0"},
        {"[bytes(new TextBaseConfig(true).getColor()), bytes(new TextBaseConfig().getColor())]",
         "0,0,255,255,255,255,255,255"},
    });
}

// A level keeps its low eight bits, so 257 becomes 1 and -1 becomes 255. getDiffConfig hands out a
// copy: setting level 0 on it leaves the stored one valid.
TEST_F(ValueClasses, TextConfigurations) {
    expectResults({
        {"new TextDiffConfig('a.png', 2, 0.5)", "Text diff path:a.png,alpha:0.500000,scale:2.000000,1.000000,all:1"},
        {"[3, -1, NaN].map(a => new TextDiffConfig('', 1, 0.5).setAlpha(a).getAlpha())", "1,0,1"},
        {"[257, -1].map(l => new TextDiffConfig('a', 1, 1).setLevel(l).getLevel())", "1,255"},
        {"[1, 0].map(l => new TextDiffConfig('a', 1, 1).setLevel(l).valid())", "true,false"},
        {"(c => [c.getShadowRadius(), c.getShadowDistance(), c.getShadowAngle()])"
         "(new TextBaseConfig().setShadowLayer(new Color(), NaN, 4, 30))",
         "0,4,30"},
        {"(c => (c.getDiffConfig().setLevel(0), c.getDiffConfig().valid()))(new TextBaseConfig().setDiff('a', 1, 1))",
         "true"},
    });
}

using Tweens = ScriptTest;

// Time is held within the 2 seconds, so 5 gives the end value and -1 the start. Values that cannot
// be blended leave the property unwritten, hence undefined.
TEST_F(Tweens, WriteTheValueAtAClampedTime) {
    evaluate(
        "globalThis.at = (time, from, to, ...rest) => {"
        "  const target = {}; createTween(target, {a: from}, {a: to}, 2, ...rest).seek(time); return target.a; }");
    expectResults({
        {"[1, 5, -1].map(t => at(t, 0, 10))", "5,10,0"},
        {"at(0.5, 0, 10, null, 0, true)", "7.5"},
        {"at(1, 0, 10, null, 0.2, false, 0.5)", "4.5"},
        {"at(1, new Vec2(0, 2), new Vec2(4, 4), Tween.Easing.Quadratic.In)", "Vec2  1.000000,2.500000"},
        {"[typeof at(1, 'a', 'b'), typeof at(1, new Vec4(0, 0, 0, 0), 1)]", "undefined,undefined"},
        {"(t => (t.clear(), t.seek(1), t.target))(createTween({}, {a: 0}, {a: 1}))", "null"},
    });
}

// The arguments are time, start, change and duration: Cubic.In gives 0.3^3 = 0.027 and Cubic.Out 1
// - 0.7^3 = 0.657.
TEST_F(Tweens, EasingCurves) {
    // In and Out at 0.3, InOut at 0.3 and 0.8.
    for (const auto& [family, expected] :
         std::map<std::string, std::string>{{"Cubic", "0.0270,0.6570,0.1080,0.9680"},
                                            {"Sinusoidal", "0.1090,0.4540,0.2061,0.9045"},
                                            {"Exponential", "0.0078,0.8750,0.0313,0.9922"},
                                            {"Circular", "0.0461,0.7141,0.1000,0.9583"},
                                            {"Elastic", "0.0000,1.0000,0.0313,1.0078"},
                                            {"Back", "-0.0802,0.9071,-0.0788,1.0926"},
                                            {"Bounce", "0.0694,0.6806,0.0450,0.8862"}}) {
        // A value within 1e-4 of its expectation turns into true and another stays a number, so a
        // failure message shows what the curve gave.
        const std::string values = evaluate(
            "(e => [e.In(3, 0, 1, 10), e.Out(3, 0, 1, 10), e.InOut(3, 0, 1, 10),"
            "e.InOut(8, 0, 1, 10)].map((v, i) => Math.abs(v - [" +
            expected + "][i]) < 1e-4 || v))(Tween.Easing." + family + ")");
        EXPECT_EQ(values, "true,true,true,true") << family;
    }
    // Elastic.InOut has to hit both ends exactly, 3 and 3 + 4 = 7.
    expectResults({
        {"[Tween.Easing.Linear(5, 0, 0, 0), Tween.Easing.Floor(1.5, 0, 1, 1)]", "5,1"},
        {"[0, 2].map(t => Tween.Easing.Elastic.InOut(t, 3, 4, 2))", "3,7"},
    });
}

}  // namespace
}  // namespace tervyn::test
