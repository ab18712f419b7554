// Brushes whose tip is a sheet of cells, of which each dab shows one.
#pragma once

#include <vector>

#include "doodle/brush/colorful_brush.h"
#include "doodle/brush/pipe_parameters.h"

namespace tervyn {

// One cell. It has no image; its source rectangle lies on its owner's sheet.
class KisImageBrushPipe final : public KisColorfulBrush {
public:
    explicit KisImageBrushPipe(const Rect& place) { setSourceRect(place); }
    BrushPtr clone() const override { return makeIntrusive<KisImageBrushPipe>(*this); }
};

// Picks the cell of each dab.
class KisImageBrushesPipe {
public:
    static constexpr int32_t kMaxCells = 4096;

    const PipeParameters& parameters() const { return parameters_; }
    void setParameters(const PipeParameters& parameters) { parameters_ = parameters; }

    // Replaces the cells with `count` of them, laid out row by row.
    void layOutCells(int32_t count, int32_t columns, Size cell);
    void clearCells() { layOutCells(0, 1, {}); }
    std::vector<KisImageBrushPipe>& cells() { return cells_; }
    // Null without cells.
    const KisImageBrushPipe* currentCell() const { return cells_.empty() ? nullptr : &cells_[currentIndex_]; }
    int32_t currentIndex() const { return currentIndex_; }

    void resetSelection() { initialized_ = false; }
    int32_t chooseCell(const PaintingInfo& info);
    // Moves the incremental dimensions to the sequence number, or on by one when it is negative, and rolls the random.
    void advanceIndices(const PaintingInfo& info, int32_t sequenceNumber);

private:
    PipeParameters parameters_;
    std::vector<KisImageBrushPipe> cells_;
    std::array<int32_t, PipeParameters::kMaxDimensions> indices_{};
    int32_t currentIndex_ = 0;
    bool initialized_ = false;
};

// Adds a pipe to an image brush, which behaves as before while the pipe has no cells.
template <class ImageBrush>
class WithBrushesPipe : public ImageBrush {
public:
    Size dabSize(const DabGeometry& geometry) const override {
        return pipe_.currentCell() ? pipe_.currentCell()->dabSize(geometry) : ImageBrush::dabSize(geometry);
    }
    Rect sourceRect() const override {
        return pipe_.currentCell() ? pipe_.currentCell()->sourceRect() : ImageBrush::sourceRect();
    }
    int32_t currentCellIndex() const override { return pipe_.currentIndex(); }

    void resetForStroke() override { pipe_.resetSelection(); }
    bool isReadyForDab(const PaintingInfo& info) const override {
        return !pipe_.parameters().angular || info.drawingDistance() >= kDistanceForDirection;
    }
    void afterDab(const PaintingInfo& info, int32_t sequenceNumber) override {
        pipe_.chooseCell(info);
        pipe_.advanceIndices(info, sequenceNumber);
    }

    void setBrushSize(float size) override {
        ImageBrush::setBrushSize(size);
        setOnCells(&KisBrush::setBrushSize, size);
    }
    void setSpacing(float spacing) override {
        ImageBrush::setSpacing(spacing);
        setOnCells(&KisBrush::setSpacing, spacing);
    }
    void setAngle(float angle) override {
        ImageBrush::setAngle(angle);
        setOnCells(&KisBrush::setAngle, angle);
    }
    void setScale(float scale) override {
        ImageBrush::setScale(scale);
        setOnCells(&KisBrush::setScale, scale);
    }

protected:
    explicit WithBrushesPipe(std::string fileName) : ImageBrush(std::move(fileName)) {}

    KisImageBrushesPipe pipe_;

private:
    static constexpr float kDistanceForDirection = 0.5f;  // pixels

    void setOnCells(void (KisBrush::*setter)(float), float value) {
        for (KisBrush& cell : pipe_.cells()) (cell.*setter)(value);
    }
};

}  // namespace tervyn
