/*
 * Runs small scripts through the engine and checks which hooks are called, how classes are found,
 * how errors are reported and what filters send. Scripts leave traces in globals, which evaluate()
 * reads back, while the host records uniforms, macros and switches. Filter values reach the host
 * once a seek succeeds, so most filter tests seek once and then inspect the host.
 */
#include "tests/script/script_fixture.h"

namespace tervyn::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::Pointwise;

// Pointwise also compares the lengths, so a matrix with missing or extra elements fails.
auto Floats(const std::vector<float>& expected) {
    return Pointwise(FloatNear(1e-4f), expected);
}

using Controller = ScriptTest;

TEST_F(Controller, CallsHooksOnlyWhenSomethingChanged) {
    const auto controller = controllerWith(
        "calls = globalThis.calls = [];"
        "onStart(ctx) { this.calls.push('start ' + ctx.getScreenSize().x); }"
        "setDuration(d) { this.calls.push('duration ' + d); }"
        "onSeek(t) { this.calls.push('seek ' + t); }"
        "onClear() { this.calls.push('clear'); }");
    // Repeats the setters before start, as for every new frame, so that only real differences may
    // lead to a hook call.
    const auto frame = [&](float width, float rectX, float duration) {
        controller->setScreenSize(width, 1);
        controller->setTextureRect(rectX, 0, 1, 1);
        controller->setDuration(duration);
        EXPECT_TRUE(controller->start(&host));
    };
    frame(8, 0, 2);
    // A shift of 1e-8 counts as no change, so start succeeds without running onStart. The later
    // shift to 1e-6 does run it, although the screen and duration stay the same.
    frame(8, 1e-8f, 2);
    controller->seek(0.5f);
    frame(8, 1e-6f, 2);
    frame(9, 1e-6f, 3);
    controller->clear();
    EXPECT_EQ(evaluate("calls"), "duration 2,start 8,seek 0.5,start 8,duration 3,start 9,clear");
}

TEST_F(Controller, FindsTheClassByName) {
    // The trailing comment holds bytes that are not valid UTF-8; they must not keep the script
    // from loading.
    const std::string source = "export const exports = { Transform: class {}, 'my-fx': class {} }; // \xB2\xE2\xCA";
    for (const char* name : {"", "tRANSFORM", "my-fx"}) EXPECT_TRUE(engine.createTransformCtrl(source, name)) << name;

    RenderLogCapture log;
    // The name is looked up as plain text. Were it pasted into code and run, it would define the
    // global checked below.
    EXPECT_FALSE(engine.createTransformCtrl(source, "Transform(); globalThis.pasted = new Object"));
    EXPECT_EQ(evaluate("typeof pasted"), "undefined");
}

TEST_F(Controller, BadScriptsGiveNoControllerAndSayWhy) {
    // The last three sources do define the class, so finding it is not enough: the module must run
    // to its end without waiting, and the constructor must return. A thrown string has to be
    // reported just like an Error.
    for (const auto& [source, reason] : std::map<std::string, std::string>{
             {"   ", "TypeError"},
             {"\nexport const exports = {", "SyntaxError"},
             {"export const exports = { Transform: class {} }; throw new Error('top level');", "top level"},
             {"export const exports = { Transform: class {} }; await 1;", "await"},
             {"export const exports = { Transform: class { constructor() { throw 'made'; } } };", "made"}}) {
        RenderLogCapture log;
        EXPECT_FALSE(engine.createTransformCtrl(source, "")) << source;
        EXPECT_THAT(log.text(), AllOf(HasSubstr("Exception message: "), HasSubstr(reason))) << source;
    }
}

TEST_F(Controller, FailedHooksAreLoggedAndTriedAgain) {
    RenderLogCapture log;
    const auto controller = controllerWith(
        "starts = 0;"
        "onStart() { if (this.starts++ == 0) throw new Error('not yet'); }"
        "onSeek(t, ctx) { ctx.getFilter().level = t; if (t > 1) null.x; }");
    EXPECT_FALSE(controller->start(&host));
    // A failed start is not remembered as done. The same instance is used again, so its counter is
    // now 1 and onStart gets through.
    EXPECT_TRUE(controller->start(&host));
    // The hook sets level before it throws, yet nothing is sent: filter values go out only after
    // onSeek returns normally.
    EXPECT_FALSE(controller->seek(2));
    EXPECT_THAT(host.uniforms, IsEmpty());
    EXPECT_TRUE(controller->seek(1));
    EXPECT_THAT(host.uniforms["default.level"], ElementsAre(1));
    // The stack is logged too, with the same prefix, and a failed seek is logged with its time.
    EXPECT_THAT(log.text(), AllOf(HasSubstr("onStart failed"), HasSubstr("Exception message: Error: not yet"),
                                  HasSubstr("Exception message: onStart@Transform_"), HasSubstr("onSeek failed,2.0")));
}

using Filters = ScriptTest;

TEST_F(Filters, PropertiesBecomeUniforms) {
    // The sparse array claims two billion elements but holds one; its uniform is cut at
    // kMaxListLength instead of being read to the end.
    const auto controller = seekOnce(
        "const {Vec2, Vec3, Vec4, Rect} = Tervyn, sparse = [1];"
        "sparse.length = 2e9;"
        "Object.assign(ctx.getFilter('glow'), {radius: 2.5, list: [1, '2', true], point: new Vec3(1, 2, 3), sparse,"
        "    points: [new Vec2(1, 2), new Vec2(3, 4)], four: new Vec4(1, 2, 3, 4), name: 'x', visible: 0,"
        "    original: new Rect(1, 2, 3, 4)});"
        "ctx.getFilter().enableMacro('TAPS', new Vec2(3.5, 0));"
        "ctx.getFilter().enableCVResult(1);");
    EXPECT_THAT(host.uniforms["glow.radius"], ElementsAre(2.5f));
    // List elements are converted as JavaScript numbers, so '2' gives 2 and true gives 1. Lists of
    // vectors are flattened.
    EXPECT_THAT(host.uniforms["glow.list"], ElementsAre(1, 2, 1));
    EXPECT_THAT(host.uniforms["glow.point"], ElementsAre(1, 2, 3));
    EXPECT_THAT(host.uniforms["glow.points"], ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(host.uniforms["glow.original"], ElementsAre(1, 2, 3, 4));
    // These two are sent, but without values. Using at() matters here, because operator[] would
    // create the missing entry and pass.
    EXPECT_THAT(host.uniforms.at("glow.four"), IsEmpty());
    EXPECT_THAT(host.uniforms.at("glow.name"), IsEmpty());
    EXPECT_EQ(host.uniforms["glow.sparse"].size(), qjs::kMaxListLength);
    EXPECT_THAT(host.uniforms["default.targetMatrix"], ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
    // Assigning visible becomes a switch. The default filter never assigned it, so it has no
    // entry.
    EXPECT_THAT(host.switches, ElementsAre(Pair("glow", false)));
    EXPECT_THAT(host.macros, ElementsAre(Pair("TAPS", 3.5f)));
    EXPECT_TRUE(host.wantsAnalysis);
}

TEST_F(Filters, TransformGivesBothMatrices) {
    const auto controller = seekOnce(
        "const transform = ctx.getFilter().getComponent('Transform');"
        "transform.srcPosition.x = 0.25;"
        "transform.srcScale = new Tervyn.Vec3(2, 4, 1);"
        "transform.srcAnchorPoint.set(0.5, 0.5);"
        "transform.targetRotate.z = 90;"
        "transform.targetPosition.x = 0.1;");
    // Stored by columns, this is the inverse mapping from target to source. Its offsets are 0.5 -
    // 0.5 / 2 - 0.25 = 0 for x and 0.5 - 0.5 / 4 = 0.375 for y.
    EXPECT_THAT(host.uniforms["default.srcMatrix"],
                Floats({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0, 0.375f, 0, 1}));
    // A quarter turn about the rectangle's centre (60, 45), then 192 to the right.
    EXPECT_THAT(host.uniforms["default.targetMatrix"], Floats({0, -1, 105 + 192, 1, 0, -15, 0, 0, 1}));
}

TEST_F(Filters, QueriesAndTheirEmptyResults) {
    host.configuration = {{"float", Value(0.5f)},          {"unsigned", Value(uint32_t{0xFFFFFFFF})},
                          {"text", Value("\xE9\xBB\x91")}, {"list", Value(ValueVector{Value(1), Value("2.5")})},
                          {"double", Value(0.5)},          {"texts", Value(ValueVector{Value("a")})}};
    const auto controller = seekOnce("globalThis.f = ctx.getFilter();");
    // The rows share one filter and run in order: the touch point must be asked for before a later
    // row enables writing. JSON shows undefined as null as well, so the nulls here stand for
    // either.
    expectResults({
        {"JSON.stringify(['float', 'unsigned', 'text', 'list', 'double', 'texts', 'x'].map(k => "
         "f.getConfiguration(k)))",
         "[0.5,-1,\"\xE9\xBB\x91\",[1,2.5],null,null,null]"},
        {"['', 'default', 'other'].map(name => ctx.getFilter(name) === f)", "true,true,false"},
        {"JSON.stringify([f.getComponent('transform'), f.original, f.getWritingTouchPoint()])", "[null,null,null]"},
        {"(f.enableWriting(true, 2), f.writingProgress = 0.5, f.getWritingTouchPoint())", "Vec2  50.000000,7.000000"},
        {"f.toString.call(new Vec2())", "TypeError: NormalFilter object expected"},
        {"ctx.getFilter('n'.repeat(128))", "Error: the filter's name is too long"},
    });
    // This arrived without another seek, so enableWriting goes straight to the host.
    EXPECT_EQ(host.writingMode, 2);
}

}  // namespace
}  // namespace tervyn::test
