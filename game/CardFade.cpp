#include "game/CardFade.h"

#include "game/Ease.h"

namespace tilewick {

void CardFade::Tick(float dt) {
    if (Running()) _time += dt;
}

float CardFade::Alpha() const {
    return Ease::OutQuad((_time - FadeDelay) / FadeTime);
}

}  // namespace tilewick
