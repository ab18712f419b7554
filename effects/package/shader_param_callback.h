#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "effects/filter_program.h"
#include "script/shader_param_callback.h"

namespace tervyn {

class WritingReveal;
struct WritingSubject;

// What `getConfiguration` tells a script about the frame being drawn.
struct ScriptFrame {
    float time = 0;
    float progress = 0;
    Vec2 resolution;
    float intensity = 0;
    // Values that the host has set for this use of the package. They hide the package's own.
    ValueMap hostParameters;
};

// How the script of one pass talks back to its program. GL thread only.
class QZShaderParamCallBack final : public qjs::ShaderParamCallBack {
public:
    // Lends a subject to the callback for as long as the object lives.
    class WritingScope {
    public:
        WritingScope(QZShaderParamCallBack& callback, const WritingSubject& subject) : callback_(callback) {
            callback.subject_ = &subject;
        }
        WritingScope(const WritingScope&) = delete;
        WritingScope& operator=(const WritingScope&) = delete;
        ~WritingScope() { callback_.subject_ = nullptr; }

    private:
        QZShaderParamCallBack& callback_;
    };

    // The program owns its callback, through its pass.
    explicit QZShaderParamCallBack(FilterProgram& program);
    ~QZShaderParamCallBack() override;

    Value getConfiguration(std::string_view filterName, std::string_view key) override;
    void switchShader(std::string_view filterName, bool visible) override;
    void setUniform(std::string_view filterName, std::string_view uniformName, std::span<const float> values) override;
    void enableCVResult(bool enabled) override { wantsCVResult_ = enabled; }
    // Marks the program dirty when the macro changes.
    void enableMacro(std::string_view filterName, std::string_view macroName, float value) override;
    void enableWriting(bool enabled, int32_t mode) override;
    // Also lays the strokes down up to `progress`. False outside a WritingScope.
    bool getWritingTouchPoint(float progress, Vec2& point) override;

    bool wantsCVResult() const { return wantsCVResult_; }
    // Null until the script has called `enableWriting`.
    WritingReveal* writing() const { return writing_.get(); }

    // Renders fill this before they run the script.
    ScriptFrame frame;

private:
    FilterProgram& program_;
    bool wantsCVResult_ = false;
    const WritingSubject* subject_ = nullptr;
    std::unique_ptr<WritingReveal> writing_;
};

}  // namespace tervyn
