#pragma once
/// A recording aid: a hand drawn over the screen (it follows the pointer while shift is held and
/// shows itself pressed while the left mouse button is), and a white circle under every finger
/// and mouse press. Passive until `isHand` is set (`woldkeep --touch-visualizer`).
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::ui {
class Canvas;
class Image;
}  // namespace eng::ui

namespace Tarnwick::ForgewellFramework {

class TouchVisualizer : public eng::Component {
  public:
    std::vector<eng::Ref<eng::SceneObject>> _fingers;
    std::vector<eng::Ref<eng::ui::Image>> _fingerImages;
    std::vector<int> _mouseDownFrames;
    eng::Ref<eng::ui::Canvas> visualizerCanvas;
    /// A click stays visible at least this many frames.
    int ClickSimFrameCount = 3;
    float handmotionDuration = 0.6f;
    float handScale = 1;
    glm::vec2 handPositionOffset{0.0f};
    inline static bool isHand = false;
    eng::Ref<eng::SceneObject> _hand;
    eng::Ref<eng::ui::Image> _handImage;
    /// Built-in sprites standing for the released and pressed hand and for a finger.
    std::string _handReleased = "hand";
    std::string _handPressed = "hand";
    std::string fingerSprite = "circle";

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    /// The finger at `index`, made when missing, and activated.
    eng::SceneObject* getFinger(int index);
    eng::ui::Image* getFingerImage(int index) const;

  private:
    void CreateHand();
    void Place(eng::SceneObject& o, glm::vec2 screen) const;
    void ShowFingers();
};

}  // namespace Tarnwick::ForgewellFramework
