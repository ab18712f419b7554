#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tervyn {

class SpannedString;

// One grapheme cluster with the neighbours that decide its shape. Positions count UTF-16 units.
struct TextRun {
    static constexpr int32_t kText = 1;  // Clear for an emoji.
    static constexpr int32_t kComplexScript = 2;
    static constexpr int32_t kJoiningContext = 4;

    int32_t start = 0;
    int32_t length = 0;
    int32_t offset = 0;  // Of the run's own cluster, from `start`.
    int32_t ownLength = 0;
    const SpannedString* owner = nullptr;
    int32_t flags = 0;

    // Equal for runs that look the same: the code point of a lone character, else a checksum.
    uint32_t key() const;
};

// A text cut into one run per cluster, in logical and in visual order.
class SpannedString {
public:
    // `prepare` sees the object before the runs are made.
    explicit SpannedString(std::u16string text, const std::function<void(SpannedString&)>& prepare = {});
    SpannedString(const SpannedString&) = delete;
    SpannedString& operator=(const SpannedString&) = delete;

    const std::u16string& text() const { return text_; }
    const std::vector<TextRun>& runs() const { return runs_; }
    // Line after line, each from left to right with its line feed last.
    const std::vector<const TextRun*>& visualOrder() const { return visualOrder_; }

private:
    void splitIntoRuns();
    bool orderVisually();

    std::u16string text_;
    std::vector<const TextRun*> visualOrder_;
    std::vector<TextRun> runs_;
};

}  // namespace tervyn
