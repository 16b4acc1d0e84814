#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/GameState.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiNode.h"

namespace tilewick::testing {

// Enabled sprite renderers on active objects named `name` under `root` (at any depth).
inline int CountShown(const platform::SceneObject& root, std::string_view name) {
    int count = 0;
    if (root.Name() == name && root.ActiveInHierarchy()) {
        if (const auto* renderer = root.GetComponent<platform::SpriteRenderer>();
            renderer && renderer->Enabled()) {
            ++count;
        }
    }
    for (size_t i = 0; i < root.ChildCount(); ++i) count += CountShown(root.Child(i), name);
    return count;
}

// The first interface node named `name` (depth first) that is a T, or null.
template <typename T>
const T* FindNode(const platform::UiNode& node, std::string_view name) {
    if (node.Name() == name) {
        if (const auto* found = dynamic_cast<const T*>(&node)) return found;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (const T* found = FindNode<T>(node.Child(i), name)) return found;
    }
    return nullptr;
}

struct FoundMove {
    int32_t Slot, Col, Row;
};

// The first legal move (slot, row, column order) whose result satisfies `wanted`, judged on a copy of
// the game so nothing changes.
inline std::optional<FoundMove> FindMove(const core::GameState& game,
                                         const std::function<bool(const core::MoveResult&)>& wanted) {
    for (int32_t slot = 0; slot < 3; ++slot) {
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t col = 0; col < 8; ++col) {
                if (!game.CanPlace(slot, col, row)) continue;
                core::GameState trial = game;
                if (wanted(*trial.Place(slot, col, row))) return FoundMove{slot, col, row};
            }
        }
    }
    return std::nullopt;
}

}  // namespace tilewick::testing
