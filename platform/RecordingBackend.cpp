#include "platform/RecordingBackend.h"

namespace tilewick::platform {

void RecordingBackend::Draw(const DrawList& list) {
    _last.Width = list.Width;
    _last.Height = list.Height;
    _last.ClearColor = list.ClearColor;
    _last.Quads.assign(list.Quads.begin(), list.Quads.end());
    ++_frames;
}

}  // namespace tilewick::platform
