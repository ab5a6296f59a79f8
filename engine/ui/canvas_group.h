#pragma once
/// A group setting over a UI subtree: its alpha multiplies the colours drawn below it, and it can
/// make the subtree non-interactable (buttons ignore clicks) or transparent to pointer hits.
/// Groups nest: alphas multiply, and one non-interactable or non-blocking group is enough, up to
/// and including the first group that ignores its parents.
#include "engine/core/component.h"

namespace eng::ui {

class CanvasGroup : public Component {
public:
    /// Opacity of everything below, 0..1 (clamped when applied).
    float alpha = 1.0f;
    /// Whether controls below react to the pointer.
    bool interactable = true;
    /// Whether graphics below can be hit by the pointer.
    bool blocks_raycasts = true;
    /// Stops the combination at this group: groups above it have no effect below it.
    bool ignore_parent_groups = false;
};

/// The combined effect of the enabled groups on an active object and its ancestors.
struct GroupEffect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};

/// Combines the groups on `object` and its ancestors (groups on inactive objects or disabled ones
/// have no effect).
GroupEffect group_effect(const SceneObject& object);

}  // namespace eng::ui
