// convert_face_model DLIB-MODEL OUTPUT: packs a dlib shape predictor into the layout of "face_small.dat".
#include <dlib/image_processing/shape_predictor.h>

#include <bit>
#include <fstream>
#include <iostream>
#include <map>

namespace {

// Rounding the leaves to this step moves landmarks by about a pixel and packs the model to a tenth.
constexpr float kLeafScale = 1e-4f;

using Code = std::vector<bool>;

// Reads the parts of a dlib shape predictor one by one, in the order in which dlib serializes
// them, because the library's own class keeps them private. dlib throws on input that it cannot
// read, and `main` reports that.
struct Predictor {
    explicit Predictor(std::istream& file) {
        int version = 0;
        dlib::deserialize(version, file);
        dlib::deserialize(initialShape, file);
        dlib::deserialize(forests, file);
        dlib::deserialize(anchors, file);
        dlib::deserialize(offsets, file);
    }

    // Visits each leaf value as a whole number of `kLeafScale` steps, so 0.01234 becomes 123. The
    // symbols are counted in one pass and encoded in another, and the order of the visits is the
    // order of the encoded stream.
    template <typename Visit>
    void forEachSymbol(Visit&& visit) const {
        for (const auto& forest : forests) {
            for (const auto& tree : forest) {
                for (const auto& leaf : tree.leaf_values) {
                    for (const float value : leaf) visit(static_cast<int32_t>(std::lround(value / kLeafScale)));
                }
            }
        }
    }

    dlib::matrix<float, 0, 1> initialShape;
    std::vector<std::vector<dlib::impl::regression_tree>> forests;
    std::vector<std::vector<unsigned long>> anchors;
    std::vector<std::vector<dlib::vector<float, 2>>> offsets;
};

// Huffman's method: the two rarest groups of symbols are joined, and each gets one more bit in front.
std::map<int32_t, Code> buildCodes(const Predictor& predictor) {
    std::map<int32_t, uint64_t> counts;
    predictor.forEachSymbol([&](int32_t symbol) { ++counts[symbol]; });
    // Sorted by count, so the rarest group is always first. Equal counts keep their order of
    // insertion, which gives the same codes for the same model every time.
    std::multimap<uint64_t, std::vector<int32_t>> groups;
    for (const auto& [symbol, count] : counts) groups.emplace(count, std::vector{symbol});

    std::map<int32_t, Code> codes;
    while (groups.size() > 1) {
        uint64_t count = 0;
        std::vector<int32_t> joined;
        for (const bool bit : {false, true}) {
            const auto rarest = groups.extract(groups.begin());
            count += rarest.key();
            for (const int32_t symbol : rarest.mapped()) {
                // Joining runs from the ends of the codes towards their first bits, hence the
                // insertion in front. With counts of 1, 2 and 5, the rarest symbol first gets 0
                // and the next 1; the second round makes them 00 and 01 and gives the commonest
                // symbol 1.
                codes[symbol].insert(codes[symbol].begin(), bit);
                joined.push_back(symbol);
            }
        }
        groups.emplace(count, std::move(joined));
    }
    return codes;
}

// Joins codes without gaps, filling each byte from its top bit. 101 followed by 11 gives 10111000,
// where the unused low bits stay zero.
struct BitPacker {
    void append(const Code& code) {
        for (const bool bit : code) {
            if (count % 8 == 0) bytes.push_back(0);
            bytes.back() |= static_cast<char>(bit << (7 - count++ % 8));
        }
    }

    std::string bytes;
    size_t count = 0;
};

// Writes the bytes in the machine's own order. The stored type sets the limit: an anchor index
// keeps its value up to 127, a split index up to 65535.
template <typename Stored, typename Value>
void put(std::ostream& file, Value value) {
    const auto stored = static_cast<Stored>(value);
    file.write(reinterpret_cast<const char*>(&stored), sizeof stored);
}

void putMarker(std::ostream& file) {
    put<uint64_t>(file, 0);
}

// The counts are taken from the first forest, tree and level and stand for all of them, so the
// model has to be uniform. `at` throws if it has none.
void writeHeader(std::ostream& file, const Predictor& predictor) {
    const auto& forest = predictor.forests.at(0);
    // A full tree has a power of two leaves, so the trailing zero bits give its depth: 16 leaves
    // make 4.
    const size_t depth = std::countr_zero(forest.at(0).leaf_values.size());
    // The shape holds an x and a y for each landmark, so 136 values make 68.
    const size_t landmarks = predictor.initialShape.size() / 2;
    for (const size_t field :
         {0ul, 0ul, predictor.forests.size(), forest.size(), depth, predictor.anchors.at(0).size(), landmarks, 0ul}) {
        put<uint64_t>(file, field);
    }
    put<uint32_t>(file, 0);
    putMarker(file);
    for (const float value : predictor.initialShape) put<float>(file, value);
}

// All anchors come first and then all offsets, in matching order. No lengths are written here; the
// header has the counts that separate the levels.
void writeFeatures(std::ostream& file, const Predictor& predictor) {
    putMarker(file);
    for (const auto& level : predictor.anchors) {
        for (const auto anchor : level) put<int8_t>(file, anchor);
    }
    putMarker(file);
    for (const auto& level : predictor.offsets) {
        for (const auto& offset : level) {
            put<float>(file, offset.x());
            put<float>(file, offset.y());
        }
    }
}

void writeSplits(std::ostream& file, const Predictor& predictor) {
    putMarker(file);
    for (const auto& forest : predictor.forests) {
        for (const auto& tree : forest) {
            // Each split takes 8 bytes, so a tree of depth 4, with 15 splits, takes 120.
            for (const auto& split : tree.splits) {
                put<uint16_t>(file, split.idx1);
                put<uint16_t>(file, split.idx2);
                put<float>(file, split.thresh);
            }
        }
    }
}

void writeLeaves(std::ostream& file, const Predictor& predictor) {
    const std::map<int32_t, Code> codes = buildCodes(predictor);
    putMarker(file);
    put<float>(file, kLeafScale);
    put<uint64_t>(file, codes.size());
    for (const auto& [symbol, code] : codes) {
        // A fresh packer starts each code on a byte of its own. A code of 11 bits takes two bytes,
        // and the length written before it tells how many bits count.
        BitPacker bits;
        bits.append(code);
        put<int32_t>(file, symbol);
        put<uint8_t>(file, code.size());
        file << bits.bytes;
    }
    // The stream is built in memory first because its size in bytes goes in front of it.
    BitPacker stream;
    predictor.forEachSymbol([&](int32_t symbol) { stream.append(codes.at(symbol)); });
    put<uint64_t>(file, stream.bytes.size());
    file << stream.bytes;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: convert_face_model DLIB-MODEL OUTPUT");
    std::ifstream input(argv[1], std::ios::binary);
    // The model is read before the output is opened, so an unreadable model leaves an existing
    // output file untouched.
    const Predictor predictor(input);
    std::ofstream output(argv[2], std::ios::binary);
    // The order of the writers is the order of the sections in the file.
    for (const auto write : {writeHeader, writeFeatures, writeSplits, writeLeaves}) write(output, predictor);
    // A stream stays failed after its first error, so this one check also covers the opening and
    // all the writes before it.
    if (!output.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
