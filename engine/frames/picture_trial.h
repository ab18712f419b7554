#pragma once

#include <string>

namespace tervyn::engine {

// Throws ErrorKind::Invalid for a host's picture chain that is refused, or that fails, crashes or hangs on a picture
// like those of the file at `path`: its size, or a default one when the file tells none. Such a chain would fail
// every export. One that parses and does not fit such a picture is taken, and left out where it does not fit.
void tryPictureChain(const std::string& chain, const std::string& path = {});

}  // namespace tervyn::engine
