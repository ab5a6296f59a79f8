// The binary save decoder: any bytes decode to a table or a clear error, never a crash. A table
// that decodes is written out again and must decode to the same pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "engine/nrbf/checksum.h"
#include "engine/nrbf/decoder.h"
#include "engine/nrbf/encoder.h"
#include "persistence/serializable_str_dict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::nrbf::decode_result decoded =
        eng::nrbf::decode_string_pairs(std::span<const std::uint8_t>(data, size));
    if (!decoded.ok()) {
        (void)decoded.error->to_string();
        return 0;
    }
    (void)eng::nrbf::pairs_checksum(decoded.pairs);
    const std::vector<std::uint8_t> again = eng::nrbf::encode_string_pairs(decoded.pairs);
    const eng::nrbf::decode_result round = eng::nrbf::decode_string_pairs(again);
    if (!round.ok() || round.pairs != decoded.pairs)
        std::abort();  // the encoder wrote what it cannot read back
    try {
        (void)Tarnwick::Utils::SerializableStrDict(std::move(decoded)).ToDict();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
