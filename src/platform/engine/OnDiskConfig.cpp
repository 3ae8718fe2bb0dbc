// An engine that reads its assets from disk. Apart from the engine itself, so that the page, which
// reads its content from the archive it fetched, links no disk reader.
#include "platform/content/ContentFiles.h"
#include "platform/engine/Engine.h"

namespace engine {

EngineConfig onDiskConfig(const std::string& root, std::optional<uint32_t> seed) {
    return {.assetsRoot = root, .contentFiles = diskContentFiles(root), .seed = seed};
}

}  // namespace engine
