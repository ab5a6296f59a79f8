#pragma once
/// A data asset holding an input-action document (maps, actions, bindings, control schemes) and
/// the live action asset built from it. In a data file the document is the `document` field, as a
/// JSON object (or a string holding the JSON text); a document the action layer refuses fails the
/// load with an error naming the file, the JSON path and the problem.
///
/// Every strategy that references the same document shares one live action asset, as they share
/// the actions (enabling the asset for one enables it for all).
#include <memory>
#include <string>

#include "engine/core/data_asset.h"

namespace eng::input {
class InputActionAsset;
}

namespace Tarnwick::Inputs {

/// The text of an action document (its own field type, read from an object or a string).
struct InputActionDocumentText {
    std::string json;
};

class InputActionDocument : public eng::DataAsset {
public:
    /// The action document.
    InputActionDocumentText document;

    InputActionDocument();
    ~InputActionDocument() override;

    /// The live action asset, built from `document` on first use; null (with one error logged)
    /// when the document is empty or refused.
    eng::input::InputActionAsset* Asset();
    /// The live action asset if it was built (never builds it).
    eng::input::InputActionAsset* BuiltAsset() const { return asset_.get(); }
    /// Replaces the document (code-made assets, tests); the next `Asset()` builds it anew.
    void SetDocument(std::string json);

private:
    std::unique_ptr<eng::input::InputActionAsset> asset_;
    bool failed_ = false;
};

}  // namespace Tarnwick::Inputs
