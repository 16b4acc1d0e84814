#include "platform/SpriteRenderer.h"

namespace tilewick::platform {

namespace {
uint64_t nextRendererIndex = 0;
}

SpriteRenderer::SpriteRenderer() : _creationIndex(nextRendererIndex++) {}

}  // namespace tilewick::platform
