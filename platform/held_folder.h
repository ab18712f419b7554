// A folder held open by what it is, not by its path.
#pragma once

#include <string>

namespace tervyn {

// What is made in the folder can be removed from it even after its path has come to lead elsewhere, as when the
// folder is moved and a link is put in its place. Nothing here throws.
class HeldFolder {
public:
    // Holds the folder that `path` leads to now; an empty path is the working folder. Holds none when it cannot.
    explicit HeldFolder(const std::string& path);
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder();

    bool isHeld() const { return descriptor_ >= 0; }
    // Removes an entry of this folder itself, never a file that a link in it leads to. False when there is none.
    bool removeEntry(const std::string& name) const;

private:
    int descriptor_ = -1;
};

}  // namespace tervyn
