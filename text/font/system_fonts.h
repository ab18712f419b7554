#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tervyn {

struct FontLocation {
    std::string path;
    int faceIndex = 0;

    auto operator<=>(const FontLocation&) const = default;
};

// The system's font service. One thread at a time.
class SystemFonts {
public:
    SystemFonts();
    ~SystemFonts();

    // The regular face of the family, or what the system uses in its place. Empty asks for the default font.
    std::optional<FontLocation> matchFamily(const std::string& family) const;

    // The most preferred face, colour or not as asked, that has all the characters.
    std::optional<FontLocation> matchCharacters(std::u32string_view characters, bool color);

private:
    struct Service;
    std::unique_ptr<Service> service_;
};

}  // namespace tervyn
