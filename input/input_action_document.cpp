#include "input/input_action_document.h"

#include <nlohmann/json.hpp>

#include "engine/data/field_codec.h"
#include "engine/data/fields.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_error.h"
#include "engine/platform/log.h"

namespace Tarnwick::Inputs {

InputActionDocument::InputActionDocument() = default;
InputActionDocument::~InputActionDocument() = default;

eng::input::InputActionAsset* InputActionDocument::Asset() {
    if (asset_ || failed_) return asset_.get();
    if (document.json.empty()) {
        failed_ = true;
        eng::log::error("[InputActionDocument] " + name() + ": no action document is set");
        return nullptr;
    }
    try {
        asset_ = eng::input::InputActionAsset::from_json(document.json, name());
    } catch (const eng::input::InputActionError& e) {
        failed_ = true;
        eng::log::error(std::string("[InputActionDocument] ") + e.what());
    }
    return asset_.get();
}

void InputActionDocument::SetDocument(std::string json) {
    document.json = std::move(json);
    asset_.reset();
    failed_ = false;
}

}  // namespace Tarnwick::Inputs

namespace eng {

template <>
struct has_own_codec<Tarnwick::Inputs::InputActionDocumentText> : std::true_type {};

/// An action document in a data file: the document as an object, or its JSON text as a string.
/// The document is checked as it is read, so a broken one fails the load with its path.
template <>
struct Codec<Tarnwick::Inputs::InputActionDocumentText> : FieldCodec {
    std::string label() const override { return "input-action document (object or JSON text)"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        auto& out = *static_cast<Tarnwick::Inputs::InputActionDocumentText*>(v);
        if (j.is_object()) {
            // Data files are read as order-keeping JSON: the document keeps its authored order.
            out.json = static_cast<const nlohmann::ordered_json*>(j.raw())->dump();
        } else if (j.is_string()) {
            out.json = j.as_string();
        } else {
            ctx.fail("expected an input-action document (object or JSON text), found " + std::string(j.kind()));
        }
        try {
            (void)eng::input::InputActionAsset::from_json(out.json, ctx.file());
        } catch (const eng::input::InputActionError& e) {
            ctx.fail(e.what());
        }
    }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<Tarnwick::Inputs::InputActionDocumentText*>(dst) =
            *static_cast<const Tarnwick::Inputs::InputActionDocumentText*>(src);
    }
};

}  // namespace eng

WK_ASSET(Tarnwick::Inputs::InputActionDocument, "Tarnwick.Inputs.InputActionDocument") {
    f.field("document", &Tarnwick::Inputs::InputActionDocument::document);
}
