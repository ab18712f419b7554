#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "effects/filter_program.h"

namespace tervyn {

// The filter programs of one render object, in the order of their making. A program stays at its address.
class FilterProgramCache {
public:
    // The first program of a kind that passes the test, or null.
    template <typename Test>
    FilterProgram* find(VideoFilterType kind, Test test) {
        const auto found = std::ranges::find_if(
            entries_, [&](const Entry& entry) { return entry.program->kind == kind && test(*entry.program); });
        if (found == entries_.end()) return nullptr;
        found->used = true;
        return found->program.get();
    }

    FilterProgram& add(std::unique_ptr<FilterProgram> program) {
        return *entries_.emplace_back(Entry{std::move(program)}).program;
    }

    // Releases the programs of a kind that nobody looked for since the last call.
    void releaseUnused(VideoFilterType kind) {
        std::erase_if(entries_, [&](const Entry& entry) { return entry.program->kind == kind && !entry.used; });
        for (Entry& entry : entries_) entry.used = false;
    }

    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<FilterProgram> program;
        bool used = true;
    };

    std::vector<Entry> entries_;
};

// Makes a program current.
ProgramInUse putInUse(FilterProgram& program);

}  // namespace tervyn
