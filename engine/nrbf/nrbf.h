#pragma once
/// The save table's file forms: the MS-NRBF binary stream and the readable JSON rendering.
///
/// - `string_pairs`, `graph_names` (string_pairs.h): the table and the names of its object graph.
/// - `encode_string_pairs` (encoder.h): table → binary stream.
/// - `decode_string_pairs` (decoder.h): binary stream → table or error with byte offset.
/// - `to_readable_json`, `from_readable_json` (readable_json.h): table ⇄ readable JSON text.
/// - `decode_result`, `decode_error` (decode_result.h): what the readers return.
/// - `pairs_checksum` (checksum.h): CRC-32 of a table as its stream carries it.
#include "engine/nrbf/checksum.h"
#include "engine/nrbf/decode_result.h"
#include "engine/nrbf/decoder.h"
#include "engine/nrbf/encoder.h"
#include "engine/nrbf/readable_json.h"
#include "engine/nrbf/string_pairs.h"
