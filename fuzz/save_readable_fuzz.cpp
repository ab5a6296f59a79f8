// The readable save form: any text reads to a table or a clear error naming the JSON path.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/nrbf/readable_json.h"
#include "persistence/serializable_str_dict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::nrbf::decode_result decoded = eng::nrbf::from_readable_json(text);
    if (!decoded.ok()) {
        (void)decoded.error->to_string();
        return 0;
    }
    (void)eng::nrbf::to_readable_json(decoded.pairs);
    try {
        (void)Tarnwick::Utils::SerializableStrDict(std::move(decoded)).ToDict();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
