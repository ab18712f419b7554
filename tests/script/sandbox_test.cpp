/*
 * Checks the limits put on scripts: what they may import, how long they may run, how much memory
 * they may take, and that threads and process exit do not disturb them. Scripts that must fail are
 * matched by their log text or by the error that evaluate() returns. Tests that wreck a script
 * give it a context of its own, or afterwards use a new one to show that the engine still works.
 */
#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/script/script_fixture.h"
#include "tests/support/abrupt_exit.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Sandbox = ScriptTest;

constexpr const char* kEmptyClass = "export const exports = { Transform: class {} };";

// Gives a context without a package folder. The engine object used to load the built-in module is
// temporary; the context stays prepared without it.
std::shared_ptr<qjs::Context> preparedContext() {
    const auto context = std::make_shared<qjs::Context>(qjs::Runtime::current());
    qjs::JsEngine(context).loadInternalModule();
    return context;
}

TEST_F(Sandbox, ImportsBuiltInModulesAndFilesOfThePackage) {
    // Covers imports relative to the importing file and from the package root. The sum is 4 * 10 +
    // 4 = 44.
    scratchFile("package/lib/a.js", "import {b} from './b.js'; import {c} from 'c.js'; export const a = b + c;");
    scratchFile("package/lib/b.js", "import {c} from '../c.js'; export const b = c * 10;");
    scratchFile("package/c.js", "globalThis.loads = (globalThis.loads ?? 0) + 1; export const c = 4;");
    EXPECT_TRUE(engine.createTransformCtrl(
        "import {a} from './lib/a.js'; import {Vec2} from 'Tervyn.mjs'; import {Tween} from 'TervynTween.mjs';"
        "globalThis.seen = [a, Vec2 === Tervyn.Vec2, Tween === Tervyn.Tween];" +
            std::string(kEmptyClass),
        ""));
    // c.js is reached by two different paths but must run once, so loads is 1.
    EXPECT_EQ(evaluate("[seen, loads]"), "44,true,true,1");
}

TEST_F(Sandbox, ImportsNothingElse) {
    const std::string outside = scratchFile("outside.js", "globalThis.escaped = true;");
    // The spaces alone fill the allowed size, so the statement in front pushes the file over it.
    scratchFile("package/long.js", "globalThis.escaped = true;" + std::string(qjs::kMaxScriptSize, ' '));
    // The link lies inside the package but its target does not, so checking the name alone would
    // let it through.
    std::filesystem::create_symlink(outside, scratchPath("package/link.js"));
    for (const std::string& name : std::vector<std::string>{"../outside.js", "a/../../outside.js", "..\\\\outside.js",
                                                            outside, "link.js", "long.js", "std", "os", "/dev/zero"}) {
        RenderLogCapture log;
        EXPECT_FALSE(engine.createTransformCtrl("import '" + name + "';" + kEmptyClass, "")) << name;
        EXPECT_THAT(log.text(), HasSubstr("could not load module")) << name;
    }
    // Each file would set this global if it ran, so a load that was logged as failed but still
    // executed would show up here.
    EXPECT_EQ(evaluate("[typeof escaped, typeof WebAssembly, typeof SharedArrayBuffer]"),
              "undefined,undefined,undefined");
}

TEST_F(Sandbox, SurvivesRecursionBacktrackingAndPromises) {
    // The first two recurse through native code, by way of map and a constructor's argument
    // conversion. The pattern needs exponential backtracking on 64 letters without a b. The
    // endless loop in the promise callback must not hold up the result.
    expectResults({
        {"(function deeper() { return [1].map(deeper); })()", "InternalError: too much recursion"},
        {"(function deeper() { return new Vec2({valueOf: deeper}); })()", "InternalError: too much recursion"},
        {"/(a+)+b/.test('a'.repeat(64))", "InternalError: too much recursion"},
        {"(Promise.resolve().then(() => { for (;;); }), import('x.js').catch(() => {}), 'done')", "done"},
    });
}

// Each of these would keep the engine for hours where it cannot be interrupted.
TEST_F(Sandbox, RefusesToSearchOrCompileHugeTexts) {
    // A plain search could try about 2e6 starting places and compare up to 2e6 characters at each.
    // Clearing Reflect.apply shows that the length checks do not depend on a function the script
    // can replace.
    evaluate("globalThis.huge = 'a'.repeat(4e6), globalThis.half = 'a'.repeat(2e6) + 'b', Reflect.apply = null");
    for (const std::string method : {"includes", "indexOf", "lastIndexOf", "replace", "replaceAll", "split"}) {
        // The receiver is an object, so its length is known only after toString has run.
        EXPECT_EQ(evaluate("''." + method + ".call({ toString: () => huge }, half)"),
                  "RangeError: the text is too long");
    }
    EXPECT_THAT(evaluate("eval(huge)"), HasSubstr("EvalError"));
    // The last row makes sure that short texts keep the ordinary behaviour, including second
    // arguments, callbacks and eval.
    expectResults({
        {"('a' + '\\u0316\\u0301'.repeat(1e6)).normalize()", "RangeError: the text is too long"},
        {"['a,b,c'.split(',', 2), 'abab'.indexOf('b', 2), 'a1'.replace(/\\d/, (d) => d * 2), eval('1 + 1')]",
         "a,b,3,a2,2"},
    });
}

// The engine counts none of this as the script's own. It grows over many frames, each well within the time limit.
TEST_F(Sandbox, CountsMemoryOutsideTheScriptsHeapAndGetsItBack) {
    // Appending all.length makes each text different, so copies cannot be shared. The array lives
    // in the module and therefore keeps growing from one seek to the next.
    for (const std::string hoard : {"for (let i = 0; i < 2000; ++i) all.push(new Tervyn.TextDiffConfig(text));",
                                    "for (let i = 0; i < 100; ++i) all.push(Symbol(text + all.length));",
                                    "for (let i = 0; i < 50; ++i) all.push(Function(text + all.length));"}) {
        RenderLogCapture log;
        const auto controller = qjs::JsEngine(preparedContext())
                                    .createTransformCtrl(
                                        "const all = [], text = ' '.repeat(80000);"
                                        "export const exports = { Transform: class { onSeek() {" +
                                            hoard + "} } };",
                                        "");
        int frames = 0;
        while (frames < 100 && controller->seek(0)) ++frames;
        EXPECT_THAT(log.text(), HasSubstr("too much memory")) << hoard;
        // The stopped controller still exists here, so its memory must have been returned before
        // it is destroyed for this 64 MiB array to fit.
        EXPECT_EQ(evaluate("new Uint8Array(1 << 26).length"), "67108864") << hoard;
    }
}

// One script that never finishes by itself: the body runs inside onSeek, the reason must appear in
// the log, and the name becomes part of the test's name.
struct Runaway {
    const char* name;
    const char* body;
    const char* reason;
};

// GoogleTest finds this by its name and prints the case with it instead of dumping the struct's
// bytes.
void PrintTo(const Runaway& runaway, std::ostream* out) {
    *out << runaway.name;
}

class RunawayScript : public ScriptTest, public testing::WithParamInterface<Runaway> {};

TEST_P(RunawayScript, IsStoppedForGood) {
    RenderLogCapture log;
    const auto controller = controllerWith(std::string("onSeek(t, ctx) { ctx.getFilter().level = 1; if (t == 0) {") +
                                           GetParam().body + "} }");
    controller->start(&host);
    EXPECT_FALSE(controller->seek(0));
    EXPECT_THAT(log.text(), HasSubstr(GetParam().reason));
    // At time 1 the body is skipped and the hook would succeed, so the refusal comes from the
    // earlier stop.
    EXPECT_FALSE(controller->seek(1));
    EXPECT_THAT(host.uniforms, IsEmpty());

    // Only the offending context is lost; a new one on the same thread still works.
    EXPECT_TRUE(qjs::JsEngine(preparedContext()).createTransformCtrl(kEmptyClass, ""));
}

// In "Loop" the finally block would swallow an ordinary exception and carry on. In "Message" the
// endless part starts only when the thrown value is turned into text for the log.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, RunawayScript,
    testing::Values(Runaway{"Loop", "for (;;) try { for (;;); } finally { continue; }", "too long"},
                    Runaway{"Message", "throw { toString() { for (;;); } };", "too long"},
                    Runaway{"Buffers", "for (const all = [];;) all.push(new Uint8Array(1 << 16));", "memory"},
                    Runaway{"Arrays", "for (const all = [Array(9999).fill(1)];;) all.push(all[0].slice());", "memory"}),
    [](const auto& info) { return info.param.name; });

// Seeks a script of its own on the calling thread until `keepGoing` says no.
void runScriptWhile(const std::function<bool(float, RecordingHost&)>& keepGoing) {
    // Declared first so that it is destroyed last: the controller is started with a pointer to it.
    RecordingHost host;
    qjs::JsEngine engine(preparedContext());
    const auto controller = engine.createTransformCtrl(
        "export const exports = { Transform: class { onStart() {} onSeek(t, ctx) {"
        "  const point = Tervyn.getCVResult().getBlingPoints()[0];"
        "  point.x = t; for (let i = 0; i < 200; ++i) new Tervyn.Vec2(i, i); ctx.getFilter().x = point.x; } } };",
        "");
    controller->start(&host);
    float time = 0;
    do {
        // The script stores the time in a detected point, allocates 200 vectors and reads the
        // point back. If threads shared that point, another thread's time could turn up.
        controller->seek(++time);
    } while (keepGoing(time, host));
}

TEST(ScriptThreads, ShareNothing) {
    const auto work = [] {
        runScriptWhile([](float time, RecordingHost& host) {
            EXPECT_THAT(host.uniforms["default.x"], ElementsAre(time));
            return time < 300;
        });
    };
    // Both threads join when they leave scope, so their expectations are finished before the test
    // ends.
    const std::jthread first(work);
    const std::jthread second(work);
}

// Exits while the detached thread is still seeking, so static objects are destroyed under a
// running script. The flag is static because that thread may use it after this frame would be
// gone.
[[noreturn]] void exitWhileAScriptRuns() {
    static std::atomic<bool> running = false;
    std::thread([] {
        runScriptWhile([](float, RecordingHost&) {
            running = true;
            running.notify_one();
            return true;
        });
    }).detach();
    // Blocks until one seek has finished, so the exit cannot happen before the script has really
    // started.
    running.wait(false);
    std::exit(0);
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(ScriptThreadsDeathTest, ProcessExitsCleanlyWhileAScriptRuns) {
    expectCleanAbruptExit(exitWhileAScriptRuns);
}

}  // namespace
}  // namespace tervyn::test
