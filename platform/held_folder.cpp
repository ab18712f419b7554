/*
 * Opens the folder once as an O_PATH descriptor and hands that to unlinkat, so a removal never
 * resolves the folder's path again.
 */
#include "platform/held_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace tervyn {

HeldFolder::HeldFolder(const std::string& path)
    : descriptor_(open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

HeldFolder::~HeldFolder() {
    if (isHeld()) close(descriptor_);
}

bool HeldFolder::removeEntry(const std::string& name) const {
    return isHeld() && unlinkat(descriptor_, name.c_str(), 0) == 0;
}

}  // namespace tervyn
