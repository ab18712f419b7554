#pragma once

#include <cstdint>
#include <stdexcept>

namespace tervyn::qjs {

// One check of the binding layer that can fail.
struct Check {
    int32_t site;
    const char* message;
};

inline constexpr Check kUnwrapInt{88, "unwrap int failed."};
inline constexpr Check kUnwrapVoid{127, "unwarp void"};
inline constexpr Check kUnwrapDouble{141, "unwarp double"};
inline constexpr Check kUnwrapFloat{159, "unwarp float"};
inline constexpr Check kUnwrapString{211, "unwarp string_view"};
inline constexpr Check kRegisterClass{522, " register class"};
inline constexpr Check kUnwrapShared{558, " unwrap share ptr failed."};
inline constexpr Check kSetProperty{704, "set_property char* failed.<0"};
inline constexpr Check kSetElement{720, "set_property uint32_t failed.<0"};
inline constexpr Check kGotException{811, " Got exception value."};
inline constexpr Check kAddMember{961, " add member failed."};
inline constexpr Check kCreateModule{1066, "create module failed"};
inline constexpr Check kUnwrapArray{1424, "js_traits<std::vector<T>>::unwrap expects array."};

// Unwinds native code while the script's own exception stays pending in its context. It ends either
// in the native function that the script called, which hands the pending exception back to the
// script, or in Context::run, which logs it.
class exception : public std::runtime_error {
public:
    explicit exception(const Check& check) : std::runtime_error(check.message), site_(check.site) {}

    int32_t site() const { return site_; }

private:
    int32_t site_;
};

}  // namespace tervyn::qjs
