#include "platform/desktop/Screenshot.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

namespace engine::desktop {

bool writeScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing drawn to take a screenshot of";
        return false;
    }
    const size_t rowBytes = size_t(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * size_t(height));
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "cannot read the frame back";
        return false;
    }
    // GL's rows start at the bottom; a PNG's at the top.
    std::vector<unsigned char> flipped(pixels.size());
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.begin() + std::ptrdiff_t(size_t(height - 1 - row) * rowBytes), rowBytes,
                    flipped.begin() + std::ptrdiff_t(size_t(row) * rowBytes));
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), int(rowBytes))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine::desktop
