#pragma once

#include "doodle/brush/brushes_pipe.h"

namespace tervyn {

// Stamps a picture file, whole or cell by cell.
class KisPngBrush final : public WithBrushesPipe<KisColorfulBrush> {
public:
    explicit KisPngBrush(std::string fileName) : WithBrushesPipe(std::move(fileName)) {}

    BrushPtr clone() const override { return makeIntrusive<KisPngBrush>(*this); }
    // Cuts the picture into cells when it is loaded, provided that the parameters give their count and size.
    // Cells that the picture is too small for are left out; without any, it is stamped whole.
    void setCellGrid(const PipeParameters& parameters);
    bool loadFile(CoreResourceInterface& resources) override;
};

}  // namespace tervyn
