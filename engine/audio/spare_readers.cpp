/*
 * Hands each kept reader to at most one later sound, and closes those that find none.
 */
#include "engine/audio/spare_readers.h"

#include <algorithm>

namespace tervyn::engine {

void SpareReaders::keep(std::unique_ptr<AudioReader> reader) {
    spares_.push_back({std::move(reader)});
}

std::unique_ptr<AudioReader> SpareReaders::take(const std::string& path, int64_t position) {
    const auto found = std::ranges::find_if(
        spares_, [&](const Spare& spare) { return spare.reader->path() == path && spare.reader->readsOnTo(position); });
    if (found == spares_.end()) return nullptr;
    // The emptied entry must go at once, since the next search would call path() on its null
    // reader.
    std::unique_ptr<AudioReader> reader = std::move(found->reader);
    spares_.erase(found);
    return reader;
}

void SpareReaders::age() {
    // Erasing comes before marking, so a reader kept just before one call lives until the next.
    std::erase_if(spares_, [](const Spare& spare) { return spare.old; });
    for (Spare& spare : spares_) spare.old = true;
}

}  // namespace tervyn::engine
