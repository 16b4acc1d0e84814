#pragma once

#include "platform/Color.h"
#include "platform/Scene.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// A small scene that shows the engine layer at work: tinted, rotated and sliced sprites under a
// camera that makes one unit one pixel, and an interface layer with labels, a shadow and a sliced
// button. Built for a DemoWidth x DemoHeight screen; the constants below are what the tests look at.
namespace DemoScene {

constexpr int DemoWidth = 360;
constexpr int DemoHeight = 640;

constexpr Color Background{0.08f, 0.10f, 0.16f, 1.0f};

// A 32-pixel square tinted TintedColor.
constexpr Vec2 TintedCenter{60.0f, 560.0f};
constexpr Color TintedColor{1.0f, 0.25f, 0.25f, 1.0f};

// A nine-slice panel (corner radius PanelRadius texels, border PanelRadius + 1) stretched to PanelSize.
constexpr Vec2 PanelCenter{180.0f, 400.0f};
constexpr Vec2 PanelSize{240.0f, 140.0f};
constexpr int PanelRadius = 12;
constexpr Color PanelColor{0.30f, 0.80f, 0.50f, 1.0f};

// A square turned by RotatedDegrees (turning on while the demo runs in a window).
constexpr Vec2 RotatedCenter{270.0f, 560.0f};
constexpr float RotatedDegrees = 30.0f;

// A one-line label with the HUD's special characters, centred here.
constexpr Vec2 TitleCenter{180.0f, 610.0f};
constexpr const char* TitleText = "Tilewick \u2014 \u00d73 \u00b7 \u2026";

// Builds the demo under new top-level objects of the scene.
void Build(Scene& scene);

}  // namespace DemoScene

}  // namespace tilewick::platform
