#pragma once
// A stream laid out as another writer may lay it out: library id 5, an untyped root class record,
// an object array, a pair written inline with its members in the other order, pairs as
// class-with-id records, a pair shared by two elements, a null value, a reference to a string
// written earlier and one to a string written later, and an unrelated library in between.
#include "engine/nrbf/string_pairs.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace nrbf_test {

inline stream_builder foreign_stream() {
    stream_builder s;
    s.header(1).library(5, library_name);
    s.u8(3)
        .i32(1)
        .text("Tarnwick.Utils.SerializableStrDict")
        .i32(1)
        .text("Pairs")
        .i32(5);             // ClassWithMembers
    s.ref(2);                //   Pairs → 2
    s.u8(16).i32(2).i32(4);  // ArraySingleObject 2, length 4
    s.ref(10);               //   [0] → 10, written below
    s.u8(5).i32(11).text("Tarnwick.Utils.StrKeyValuePair").i32(2).text("Value").text("Key");
    s.u8(1).u8(2).i32(5);                   //   [1] inline pair 11: Value string, Key object
    s.string(20, "1");                      //     Value
    s.string(21, "Tile_1state");            //     Key
    s.ref(12);                              //   [2] → 12
    s.ref(10);                              //   [3] → 10 again
    s.pair_with_id(10, 11).null().ref(30);  // pair 10: Value null, Key → 30, written last
    s.library(6, "Other.Lib, Version=1.0.0.0");
    s.pair_with_id(12, 11).ref(20).string(22, "Grüße");  // pair 12: Value → the earlier "1"
    s.string(30, "FirstDatePlayed");
    s.end();
    return s;
}

inline eng::nrbf::string_pairs foreign_pairs() {
    return {{"FirstDatePlayed", ""}, {"Tile_1state", "1"}, {"Grüße", "1"}, {"FirstDatePlayed", ""}};
}

}  // namespace nrbf_test
