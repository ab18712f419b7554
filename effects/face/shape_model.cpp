/*
 * Parses a flat byte string into a ShapeModel, or gives nothing when a check fails. Reader
 * consumes the bytes strictly from front to back, so parseShapeModel has to read header, initial
 * shape, features, splits and leaves in just that order. The header's counts are bounded first and
 * then size the later reads. Leaf values are prefix-coded: PrefixCode builds a binary tree from a
 * table, and Bits feeds it the coded block. A failed check throws Damaged, which parseShapeModel
 * turns into an empty result.
 */
#include "effects/face/shape_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tervyn {
namespace {

constexpr uint64_t kMostLevels = 64;
constexpr uint64_t kMostTrees = 4096;
constexpr uint64_t kGreatestDepth = 12;
constexpr uint64_t kMostFeatures = 65536;
constexpr uint64_t kMostLandmarks = 127;
// The length of the input does not bound the leaf values, because a code of zero length decodes
// without using a bit. This limit is what caps their memory: 2^26 floats are 256 MiB.
constexpr uint64_t kMostLeafValues = uint64_t{1} << 26;
// Shapes are in units of the face's box.
constexpr float kLargestLength = 16;
constexpr int kBitsPerByte = 8;

struct Damaged {};

void require(bool condition) {
    if (!condition) throw Damaged{};
}

float checkedLength(float value) {
    // Written as "at most" because a comparison with NaN is false, so NaN is refused along with
    // infinities.
    require(std::abs(value) <= kLargestLength);
    return value;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    std::string_view take(uint64_t count) {
        require(count <= rest_.size());
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    template <typename Value>
    Value read() {
        return readMany<Value>(1).front();
    }

    template <typename Value>
    std::vector<Value> readMany(uint64_t count) {
        // Taking the bytes before the vector is allocated makes a count beyond the remaining input
        // fail without reserving memory for it. The copy is needed since the view need not be
        // aligned for Value.
        const std::string_view bytes = take(count * sizeof(Value));
        std::vector<Value> values(count);
        std::ranges::copy(bytes, reinterpret_cast<char*>(values.data()));
        return values;
    }

    uint64_t readCount(uint64_t largest) {
        const auto count = read<uint64_t>();
        // Zero is refused too, so later code can rely on at least one level, tree, feature and
        // landmark, and on a depth of at least 1.
        require(count >= 1 && count <= largest);
        return count;
    }

    void skipMarker() { take(sizeof(uint64_t)); }

private:
    std::string_view rest_;
};

// Most significant bit first.
class Bits {
public:
    explicit Bits(std::string_view bytes) : bytes_(bytes) {}

    size_t count() const { return bytes_.size() * kBitsPerByte; }
    bool next() {
        require(position_ < count());
        const size_t bit = position_++;
        // Bit 10, for example, lies in byte 1 and is shifted right by 8 - 1 - 2 = 5.
        return (static_cast<uint8_t>(bytes_[bit / kBitsPerByte]) >> (kBitsPerByte - 1 - bit % kBitsPerByte)) & 1;
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

class PrefixCode {
public:
    PrefixCode(Reader& reader, float scale) {
        constexpr uint64_t kMostSymbols = 1 << 16;
        for (uint64_t left = reader.readCount(kMostSymbols); left > 0; --left) {
            const auto symbol = reader.read<int32_t>();
            const int length = reader.read<uint8_t>();
            // Each code is padded to whole bytes: a length of 11 takes (11 + 7) / 8 = 2 bytes, and
            // the last 5 bits are not looked at.
            Bits bits(reader.take((length + kBitsPerByte - 1) / kBitsPerByte));
            uint32_t node = 0;
            for (int i = 0; i < length; ++i) node = childOrNew(node, bits.next());
            nodes_[node].value = checkedLength(static_cast<float>(symbol) * scale);
        }
    }

    float decode(Bits& bits) const {
        const Node* node = nodes_.data();
        // A node with either child is an inner one, so the walk ends at the first node without
        // children. If the root has none, its value is returned and no bit is read.
        while (node->children[0] | node->children[1]) {
            const uint32_t child = node->children[bits.next()];
            // An inner node may have one child only. Following the missing branch would lead back
            // to the root, index 0.
            require(child != 0);
            node = &nodes_[child];
        }
        return node->value;
    }

private:
    struct Node {
        std::array<uint32_t, 2> children{};  // 0, the root, stands for none
        float value = 0;
    };

    uint32_t childOrNew(uint32_t node, bool bit) {
        if (nodes_[node].children[bit] == 0) {
            // Nodes refer to each other by index, since emplace_back may move them all and would
            // leave pointers dangling. The new index is the size before growth.
            nodes_[node].children[bit] = static_cast<uint32_t>(nodes_.size());
            nodes_.emplace_back();
        }
        return nodes_[node].children[bit];
    }

    std::vector<Node> nodes_{1};
};

struct Header {
    uint64_t levels, trees, leaves, features, landmarks;

    uint64_t valuesOfATree() const { return leaves * 2 * landmarks; }
};

Header readHeader(Reader& reader) {
    reader.take(2 * sizeof(uint64_t));
    // Initialisers in braces run from left to right, so the reads follow the order of the fields.
    // The third count is a depth: 4 gives 1 << 4 = 16 leaves, and so 15 splits for each tree.
    const Header header{reader.readCount(kMostLevels), reader.readCount(kMostTrees),
                        uint64_t{1} << reader.readCount(kGreatestDepth), reader.readCount(kMostFeatures),
                        reader.readCount(kMostLandmarks)};
    reader.take(sizeof(uint64_t) + sizeof(uint32_t));
    // The factors are already bounded, so the product cannot wrap: at most 64 * 4096 * 4096 * 254,
    // which is below 2^38.
    require(header.levels * header.trees * header.valuesOfATree() <= kMostLeafValues);
    return header;
}

void readFeatures(Reader& reader, const Header& header, ShapeModel& model) {
    reader.skipMarker();
    for (auto& level : model.levels) {
        level.anchors = reader.readMany<int8_t>(header.features);
        // With at most 127 landmarks the greatest index is 126, which fits the signed byte.
        for (const int anchor : level.anchors) require(anchor >= 0 && anchor < static_cast<int>(header.landmarks));
    }
    reader.skipMarker();
    // A second pass, because the anchors of all levels come before the offsets of the first.
    for (auto& level : model.levels) {
        level.offsets = reader.readMany<ShapeModel::Offset>(header.features);
        for (const auto [x, y] : level.offsets) checkedLength(std::hypot(x, y));
    }
}

void readSplits(Reader& reader, const Header& header, ShapeModel& model) {
    reader.skipMarker();
    for (auto& level : model.levels) {
        level.trees.resize(header.trees);
        for (auto& tree : level.trees) {
            tree.splits = reader.readMany<ShapeModel::Split>(header.leaves - 1);
            for (const auto& split : tree.splits) require(std::max(split.first, split.second) < header.features);
        }
    }
}

void readLeaves(Reader& reader, const Header& header, ShapeModel& model) {
    reader.skipMarker();
    const auto scale = reader.read<float>();
    const PrefixCode code(reader, scale);
    // Only the low 32 bits of the length word count. One bit stream then runs on through the trees
    // of all levels, so the position must not be reset between them.
    Bits bits(reader.take(static_cast<uint32_t>(reader.read<uint64_t>())));
    for (auto& level : model.levels) {
        for (auto& tree : level.trees) {
            tree.leaves.resize(header.valuesOfATree());
            for (float& value : tree.leaves) value = code.decode(bits);
        }
    }
}

}  // namespace

std::optional<ShapeModel> parseShapeModel(std::string_view bytes) try {
    Reader reader(bytes);
    const Header header = readHeader(reader);
    ShapeModel model;
    reader.skipMarker();
    model.initialShape = reader.readMany<float>(2 * header.landmarks);
    std::ranges::for_each(model.initialShape, checkedLength);
    model.levels.resize(header.levels);
    readFeatures(reader, header, model);
    readSplits(reader, header, model);
    readLeaves(reader, header, model);
    return model;
} catch (const Damaged&) {
    return std::nullopt;
}

}  // namespace tervyn
