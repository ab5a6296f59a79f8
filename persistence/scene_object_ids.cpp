#include "persistence/scene_object_ids.h"

#include <vector>

#include "engine/platform/number_format.h"
#include "engine/platform/utf16.h"

namespace TarnSceneObjectExtensions {
namespace {

/// Byte length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

/// The first character of UTF-8 text (a whole multi-byte sequence), or "".
std::string_view FirstCharacter(std::string_view s) {
    if (s.empty()) return {};
    return s.substr(0, std::min(SequenceLength(static_cast<unsigned char>(s.front())), s.size()));
}

/// The last character of UTF-8 text (a whole multi-byte sequence), or "".
std::string_view LastCharacter(std::string_view s) {
    if (s.empty()) return {};
    std::size_t start = s.size() - 1;
    // Step back over at most three continuation bytes to the lead byte.
    for (int i = 0; i < 3 && start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80; ++i) --start;
    const std::size_t length = SequenceLength(static_cast<unsigned char>(s[start]));
    if (start + length != s.size()) return s.substr(s.size() - 1);
    return s.substr(start);
}

}  // namespace

std::string GetPath(const eng::SceneObject& obj) {
    std::vector<const eng::Transform*> chain;
    for (const eng::Transform* t = &obj.transform(); t != nullptr; t = t->parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path += '/';
        path += (*it)->scene_object().name();
    }
    return path;
}

std::string GetUniqueID(const eng::SceneObject& obj) {
    const std::string path = GetPath(obj);
    float sum = 0.0f;
    for (char16_t unit : eng::text::to_utf16(path)) sum += static_cast<float>(unit);
    const glm::vec3 position = obj.transform().position();
    float p = position.x * 100.0f;
    p = p + position.y * 1000.0f;
    p = p + position.z * 10000.0f;
    sum = sum + p;
    std::string id = eng::text::format_float_g7(sum);
    id += FirstCharacter(path);
    id += LastCharacter(path);
    return id;
}

}  // namespace TarnSceneObjectExtensions
