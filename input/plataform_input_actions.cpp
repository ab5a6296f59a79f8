/*
 * Holds an input action document as JSON text and wraps the asset built from it. The constructor
 * parses the text and looks up the map and its two actions, so the accessors can hand out
 * references without another search. The control schemes are looked up on first request, and their
 * indices are kept. Enabling, disabling and disposing pass straight on to the asset, which the
 * cached pointers depend on.
 */
#include "input/plataform_input_actions.h"

#include <stdexcept>

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"

namespace Tarnwick::ForgewellFramework::Inputs {
namespace {

// The action map the game carries: movement (WASD and arrows on the PC scheme, the virtual stick on
// the mobile one) and the main button (left mouse button, or a tap).
constexpr const char* kDocument = R"PIA({
 "name": "PlataformInputActions",
 "maps": [
  {
   "name": "Default",
   "id": "map-default-pia",
   "actions": [
    {
     "name": "Movement",
     "type": "Button",
     "id": "act-movement-pia",
     "expectedControlType": "Button",
     "initialStateCheck": true
    },
    {
     "name": "MainButtonPress",
     "type": "Button",
     "id": "act-mainbutton-pia",
     "expectedControlType": "Button",
     "initialStateCheck": true
    }
   ],
   "bindings": [
    {
     "name": "Joystick",
     "id": "b01-pia",
     "path": "2DVector(mode=2)",
     "groups": "",
     "action": "Movement",
     "isComposite": true,
     "isPartOfComposite": false
    },
    {
     "name": "up",
     "id": "b02-pia",
     "path": "<Joystick>/stick/up",
     "groups": "Mobile",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "down",
     "id": "b03-pia",
     "path": "<Joystick>/stick/down",
     "groups": "Mobile",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "left",
     "id": "b04-pia",
     "path": "<Joystick>/stick/left",
     "groups": "Mobile",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "right",
     "id": "b05-pia",
     "path": "<Joystick>/stick/right",
     "groups": "Mobile",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "WASD",
     "id": "b06-pia",
     "path": "2DVector",
     "groups": "",
     "action": "Movement",
     "isComposite": true,
     "isPartOfComposite": false
    },
    {
     "name": "up",
     "id": "b07-pia",
     "path": "<Keyboard>/w",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "down",
     "id": "b08-pia",
     "path": "<Keyboard>/s",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "left",
     "id": "b09-pia",
     "path": "<Keyboard>/a",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "right",
     "id": "b10-pia",
     "path": "<Keyboard>/d",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "Arrows-KeyBoard",
     "id": "b11-pia",
     "path": "2DVector",
     "groups": "",
     "action": "Movement",
     "isComposite": true,
     "isPartOfComposite": false
    },
    {
     "name": "up",
     "id": "b12-pia",
     "path": "<Keyboard>/upArrow",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "down",
     "id": "b13-pia",
     "path": "<Keyboard>/downArrow",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "left",
     "id": "b14-pia",
     "path": "<Keyboard>/leftArrow",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "right",
     "id": "b15-pia",
     "path": "<Keyboard>/rightArrow",
     "groups": "PC",
     "action": "Movement",
     "isComposite": false,
     "isPartOfComposite": true
    },
    {
     "name": "",
     "id": "b16-pia",
     "path": "<Mouse>/leftButton",
     "groups": "PC",
     "action": "MainButtonPress",
     "isComposite": false,
     "isPartOfComposite": false
    },
    {
     "name": "",
     "id": "b17-pia",
     "path": "<Touchscreen>/primaryTouch/tap",
     "groups": "Mobile",
     "action": "MainButtonPress",
     "isComposite": false,
     "isPartOfComposite": false
    }
   ]
  }
 ],
 "controlSchemes": [
  {
   "name": "PC",
   "bindingGroup": "PC",
   "devices": [
    {
     "devicePath": "<Keyboard>",
     "isOptional": false,
     "isOR": false
    },
    {
     "devicePath": "<Mouse>",
     "isOptional": true,
     "isOR": false
    }
   ]
  },
  {
   "name": "Mobile",
   "bindingGroup": "Mobile",
   "devices": [
    {
     "devicePath": "<Touchscreen>",
     "isOptional": false,
     "isOR": false
    },
    {
     "devicePath": "<Joystick>",
     "isOptional": true,
     "isOR": false
    }
   ]
  }
 ]
})PIA";

}  // namespace

// The view covers a string literal, which lives as long as the program, so no instance is needed
// to use it. Names in the text are tied to code: the constructor asks for "Default", "Movement"
// and "MainButtonPress", the scheme getters for "PC" and "Mobile", so a rename has to be made in
// both places.
std::string_view PlataformInputActions::Json() {
    return kDocument;
}

PlataformInputActions::PlataformInputActions() {
    // Movement has three 2DVector composites in this text: the joystick, WASD and the arrow keys.
    // A composite entry comes first and its up, down, left and right parts follow it, so keep them
    // together when adding keys. The groups value of a part, PC or Mobile, matches the
    // bindingGroup of a control scheme.
    asset = eng::input::InputActionAsset::from_json(kDocument, "PlataformInputActions");
    // These pointers refer to objects reached through the asset, so they must not be used once it
    // is replaced or destroyed. The map comes first because both actions are looked up in it. If a
    // lookup throws, the destructor does not run, but the unique_ptr still frees the asset.
    m_Default = &asset->get_map("Default");
    m_Default_Movement = &m_Default->get_action("Movement");
    m_Default_MainButtonPress = &m_Default->get_action("MainButtonPress");
}

// Defined here because the header only forward-declares InputActionAsset, and the unique_ptr needs
// the complete type to delete it. Dispose runs in the body, while the asset still exists.
PlataformInputActions::~PlataformInputActions() {
    Dispose();
}

void PlataformInputActions::Enable() {
    if (asset) asset->enable();
}

void PlataformInputActions::Disable() {
    if (asset) asset->disable();
}

void PlataformInputActions::Dispose() {
    if (asset) asset->dispose();
}

const eng::input::ControlScheme* PlataformInputActions::PCScheme() {
    // An index of 0 or more is kept for later calls, while a lookup that gives -1 is repeated next
    // time. A negative index yields nullptr, so callers have to check the result.
    if (m_PCSchemeIndex == -1) m_PCSchemeIndex = asset->control_scheme_index("PC");
    return m_PCSchemeIndex < 0 ? nullptr
                               : &asset->control_schemes()[static_cast<std::size_t>(m_PCSchemeIndex)];
}

const eng::input::ControlScheme* PlataformInputActions::MobileScheme() {
    // Cached apart from the PC index, so asking for one scheme does not look up the other.
    if (m_MobileSchemeIndex == -1) m_MobileSchemeIndex = asset->control_scheme_index("Mobile");
    return m_MobileSchemeIndex < 0 ? nullptr
                                   : &asset->control_schemes()[static_cast<std::size_t>(m_MobileSchemeIndex)];
}

}  // namespace Tarnwick::ForgewellFramework::Inputs
