#include "platform/Font.h"

#include <cstddef>

// Generated at build time from fonts-dejavu-core.
namespace tilewick::platform::embedded {
extern const unsigned char DejaVuSans[];
extern const size_t DejaVuSansSize;
extern const unsigned char DejaVuSansBold[];
extern const size_t DejaVuSansBoldSize;
}  // namespace tilewick::platform::embedded

namespace tilewick::platform {

const Font& Font::Default() {
    static const Font font("DejaVu Sans", {embedded::DejaVuSans, embedded::DejaVuSansSize},
                           {embedded::DejaVuSansBold, embedded::DejaVuSansBoldSize});
    return font;
}

}  // namespace tilewick::platform
