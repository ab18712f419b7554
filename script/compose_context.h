#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "script/math_types.h"
#include "script/runtime/context.h"
#include "script/shader_param_callback.h"

namespace tervyn::qjs {

class LabelAnimInterface;
class NormalFilter;
class TextFilter;

// What a script's hooks receive as their `context`: its filters by name and the frame's geometry.
class ComposeContext : public std::enable_shared_from_this<ComposeContext> {
public:
    explicit ComposeContext(Context& context) : context_(&context) {}

    // Gives the "text" filter the label (or none) to animate in the coming seek, after which the label
    // is forgotten again. True when the letters were rebuilt and the script must start anew.
    bool bindTextLabel(LabelAnimInterface* label);
    void unbindTextLabel();

    // The filter's one script object, made on first request. Inside Context::run only.
    Value getFilter(std::string name);
    // Pushes every filter's state to the host, in the order of their names. Inside Context::run only.
    void applyFilters();

    // Lets go of the filters, their script objects and the host. They refer to one another and to this
    // object, so nothing would be freed without it.
    void close();

    ShaderParamCallBack* shaderParams = nullptr;  // null until the first start
    const std::shared_ptr<RectJs> textureRect = std::make_shared<RectJs>(0, 0, 1, 1);
    const std::shared_ptr<Vector2> screenSize = newVector(1, 1);
    // Which of a letter's three transform sets the text filter writes.
    int32_t letterTransformSet = 0;

private:
    struct Filter {
        std::shared_ptr<NormalFilter> native;
        Value scriptObject;
    };

    Filter createFilter(const std::string& name);

    Context* context_;  // null once closed
    std::map<std::string, Filter> filters_;
    std::shared_ptr<TextFilter> textFilter_;
};

}  // namespace tervyn::qjs
