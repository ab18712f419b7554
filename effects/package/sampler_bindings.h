#pragma once

#include <map>
#include <string_view>

#include "effects/filter_program.h"

namespace tervyn {

// Collects the textures of a pass by sampler name, and binds them once all are known, since loading one may disturb
// the units. A later texture replaces an earlier one of the same sampler. The names must outlive the object.
class SamplerBindings {
public:
    // `primary` goes to unit 0, which every sampler reads that is given nothing else.
    SamplerBindings(FilterProgram& program, GLuint primary) : program_(program), primary_(primary) {}

    // Skips a sampler that the program does not have.
    void set(std::string_view sampler, GLuint texture);
    // The program must be current.
    void bind() const;

private:
    FilterProgram& program_;
    GLuint primary_;
    std::map<std::string_view, GLuint> textures_;
};

}  // namespace tervyn
