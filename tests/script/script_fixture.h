#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "script/js_engine.h"
#include "tests/support/files.h"
#include "tests/support/render_log.h"

namespace tervyn::test {

// Records what a script's filters send.
struct RecordingHost final : qjs::ShaderParamCallBack {
    Value getConfiguration(std::string_view, std::string_view key) override {
        return ValueMapFind(configuration, std::string(key));
    }
    void switchShader(std::string_view filter, bool visible) override { switches[std::string(filter)] = visible; }
    void setUniform(std::string_view filter, std::string_view name, std::span<const float> values) override {
        uniforms[std::string(filter) + "." + std::string(name)].assign(values.begin(), values.end());
    }
    void enableCVResult(bool enabled) override { wantsAnalysis = enabled; }
    void enableMacro(std::string_view, std::string_view name, float value) override {
        macros[std::string(name)] = value;
    }
    void enableWriting(bool, int32_t mode) override { writingMode = mode; }
    bool getWritingTouchPoint(float progress, Vec2& point) override {
        point = {progress * 100, 7};
        return true;
    }

    ValueMap configuration;
    std::map<std::string, std::vector<float>> uniforms;  // by "filter.name"
    std::map<std::string, bool> switches;
    std::map<std::string, float> macros;
    bool wantsAnalysis = false;
    int32_t writingMode = -1;
};

// A script context whose package folder is "package" in the scratch folder.
class ScriptTest : public testing::Test {
protected:
    ScriptTest() { engine.loadInternalModule(); }

    // The text of an expression, or of the error that it throws. Members of `Tervyn` need no prefix.
    std::string evaluate(const std::string& expression) {
        std::string text = "<failed>";
        context->run([&] {
            text = context
                       ->evaluateModule("test",
                                        "Object.assign(globalThis, Tervyn); export let result;"
                                        "try { result = `${" +
                                            expression + "}`; } catch (e) { result = `${e}`; }")
                       .get("result")
                       .toString();
        });
        return text;
    }

    void expectResults(const std::vector<std::pair<std::string, std::string>>& cases) {
        for (const auto& [expression, expected] : cases) EXPECT_EQ(evaluate(expression), expected) << expression;
    }

    // A controller whose hooks do nothing unless `members` defines them.
    std::shared_ptr<qjs::TransformCtrl> controllerWith(const std::string& members) {
        return engine.createTransformCtrl(
            "class Base { onStart() {} setDuration() {} onSeek() {} onClear() {} }"
            "export const exports = { Transform: class extends Base {" +
                members + "} };",
            "");
    }

    // Starts a script whose `onSeek(t, ctx)` has this body and seeks it once. `ctx` stays a global.
    std::shared_ptr<qjs::TransformCtrl> seekOnce(const std::string& body, qjs::LabelAnimInterface* label = nullptr) {
        auto controller = controllerWith("onSeek(t, ctx) { globalThis.ctx = ctx;" + body + "}");
        controller->setScreenSize(1920, 1080);
        controller->setTextureRect(10, 20, 100, 50);
        if (label != nullptr) controller->bindTextLabel(label);
        controller->start(&host);
        controller->seek(0);
        return controller;
    }

    RecordingHost host;
    std::shared_ptr<qjs::Context> context =
        std::make_shared<qjs::Context>(qjs::Runtime::current(), scratchPath("package"));
    qjs::JsEngine engine{context};
};

}  // namespace tervyn::test
