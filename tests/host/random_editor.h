// Edits a project at random, as a restless user would.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/doodle_builder.h"
#include "tests/support/test_project.h"

namespace tervyn::test {

// What the editors of all threads draw on. It is only read, and outlives their projects.
struct EditingStock {
    // Of its pictures, and of the projects that use them.
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 54;

    EditingStock();

    std::vector<std::string> media;
    std::vector<std::string> transitions;
    std::string still;
    std::string music;
    std::string lut;
    DoodleBuilder strokes;
    DoodleBuilder mosaic;
};

class RandomEditor {
public:
    // How often the edits of each family have succeeded.
    using Tally = std::map<std::string, int>;

    // The timeline's busy part, which every edit falls into.
    static constexpr double kBusySeconds = 3;

    RandomEditor(QZProject* project, EditingStock& stock, unsigned seed);

    // One edit, of a family chosen at random.
    void edit(Tally& tally);

private:
    struct Span {
        int64_t start;
        int64_t end;
    };

    bool addScene();
    bool editScene();
    bool editMedia();
    bool editLook();
    bool editTransition();
    bool editEffectLayer();
    bool editSound();
    bool addCaption();
    bool editCaption();
    bool editImageCaption();
    bool editDoodle();

    int below(int limit) { return static_cast<int>(random_() % limit); }
    float fraction() { return static_cast<float>(below(101)) / 100; }
    Span span();
    QZRect rect();
    // Recent ones are likelier, so that a record gets several edits before it is buried.
    template <typename Handle>
    Handle* recent(const std::vector<Handle*>& handles) {
        constexpr int kRecent = 4;
        const int count = static_cast<int>(handles.size());
        return count ? handles[count - 1 - below(std::min(count, kRecent))] : nullptr;
    }
    template <typename Handle>
    Handle* take(std::vector<Handle*>& handles) {
        Handle* handle = recent(handles);
        std::erase(handles, handle);
        return handle;
    }
    template <typename Handle>
    static bool keep(std::vector<Handle*>& handles, Handle* handle) {
        if (handle) handles.push_back(handle);
        return handle != nullptr;
    }
    const char* anyOf(const std::vector<std::string>& paths) {
        return paths[below(static_cast<int>(paths.size()))].c_str();
    }
    template <typename... Edits>
    bool oneOf(Edits... edits) {
        const std::function<int32_t()> table[] = {edits...};
        return table[below(sizeof...(edits))]() > 0;
    }

    QZProject* project_;
    EditingStock& stock_;
    std::mt19937 random_;
    int64_t trackEnd_ = 0;
    std::vector<QZScene*> scenes_;
    std::vector<QZScene*> layers_;
    std::vector<QZMedia*> media_;
    std::vector<QZMedia*> imageCaptions_;
    std::vector<QZAudioMedia*> sounds_;
    std::vector<QZCaption*> captions_;
};

}  // namespace tervyn::test
