#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "render/base/geometry.h"
#include "render/base/value.h"

namespace tervyn::qjs {

// The configuration key under which the host gives the package's folder.
inline constexpr std::string_view kScriptRootPathKey = "tervyn_script_root_path";

// How a script's filters reach the GL program of their effect. Called on the script's thread.
class ShaderParamCallBack {
public:
    virtual ~ShaderParamCallBack() = default;

    // An empty value for an unknown key.
    virtual tervyn::Value getConfiguration(std::string_view filterName, std::string_view key) = 0;
    virtual void switchShader(std::string_view filterName, bool visible) = 0;
    virtual void setUniform(std::string_view filterName, std::string_view uniformName,
                            std::span<const float> values) = 0;
    virtual void enableCVResult(bool enabled) = 0;
    virtual void enableMacro(std::string_view filterName, std::string_view macroName, float value) = 0;
    virtual void enableWriting(bool enabled, int32_t mode) = 0;
    // The pen's position in the hand-writing reveal; false, with `point` untouched, when there is none.
    virtual bool getWritingTouchPoint(float progress, Vec2& point) = 0;
};

}  // namespace tervyn::qjs
