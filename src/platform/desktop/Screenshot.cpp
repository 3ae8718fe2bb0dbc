#include "platform/desktop/Screenshot.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

#include "platform/files/OutputFile.h"

namespace engine::desktop {

bool writeScreenshot(OutputFile& file, int width, int height, std::string& error) {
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
    // Encoded in memory and written through OutputFile: stb's own file writing does not check its
    // writes or its close, so a full disk would pass for a screenshot taken.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, flipped.data(), int(rowBytes))) {
        error = "cannot encode the screenshot as a PNG";
        return false;
    }
    file.write(png);
    file.close();
    error = file.error();
    return error.empty();
}

}  // namespace engine::desktop
