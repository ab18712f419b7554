/*
 * Keeps the filters that a script asks for, pairing one native object with one script object under
 * each name. getFilter creates a pair on first request, and applyFilters later passes the script
 * object back to its native partner so that its properties can be read. The text filter is also
 * held in textFilter_, through which a label is bound and unbound. After close() the null context_
 * makes getFilter throw.
 */
#include "script/compose_context.h"

#include <stdexcept>

#include "script/runtime/binding.h"
#include "script/text_filter.h"

namespace tervyn::qjs {
namespace {

constexpr size_t kMaxFilters = 1024;
// Inclusive: a name of 127 bytes is accepted, one of 128 is refused.
constexpr size_t kMaxFilterNameLength = 127;

}  // namespace

bool ComposeContext::bindTextLabel(LabelAnimInterface* label) {
    if (!textFilter_ && context_ != nullptr) {
        context_->run([&] { getFilter(std::string(kTextFilterName)); });
    }
    // Still empty when the context is closed or the filter could not be made; the answer is then
    // false.
    return textFilter_ && textFilter_->bindLabel(label);
}

void ComposeContext::unbindTextLabel() {
    if (textFilter_) textFilter_->unbindLabel();
}

Value ComposeContext::getFilter(std::string name) {
    if (context_ == nullptr) throw std::logic_error("the script has ended");
    // A script's missing argument reads "undefined" once turned into a string.
    if (name.empty() || name == "undefined") name = kDefaultFilterName;
    auto found = filters_.find(name);
    // createFilter runs before the insertion, so when it throws the map gains no entry.
    if (found == filters_.end()) found = filters_.emplace(name, createFilter(name)).first;
    return found->second.scriptObject;
}

ComposeContext::Filter ComposeContext::createFilter(const std::string& name) {
    if (name == kTextFilterName) {
        textFilter_ = std::make_shared<TextFilter>(shared_from_this());
        return {textFilter_, wrap(*context_, textFilter_)};
    }
    if (name.size() > kMaxFilterNameLength) throw std::length_error("the filter's name is too long");
    if (filters_.size() >= kMaxFilters) throw std::length_error("too many filters");
    const auto filter = std::make_shared<NormalFilter>(shared_from_this(), name);
    return {filter, wrap(*context_, filter)};
}

void ComposeContext::applyFilters() {
    for (const auto& [name, filter] : filters_) filter.native->apply(filter.scriptObject);
}

void ComposeContext::close() {
    // Has to come before the reset, after which unbindTextLabel would find no filter and do
    // nothing.
    unbindTextLabel();
    textFilter_.reset();
    filters_.clear();
    shaderParams = nullptr;
    context_ = nullptr;
}

}  // namespace tervyn::qjs
