#pragma once
/// The table a save stream carries: (key, value) text pairs in order, and the class and library
/// names that identify its object graph in the binary form.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::nrbf {

/// One table entry: key, then value. Both are UTF-8 text.
using string_pair = std::pair<std::string, std::string>;

/// The whole table, in order. Keys are not required to be unique here; whoever builds a map from it
/// decides what a repeated key means.
using string_pairs = std::vector<string_pair>;

/// The names of the stream's object graph: a root class with one member `Pairs`, an array of
/// element objects each with the members `Key` and `Value`, both classes in one library.
struct graph_names {
    /// Full name of the root class.
    std::string_view root_class = "Tarnwick.Utils.SerializableStrDict";
    /// Full name of the pair class; the array's type name is this name followed by "[]".
    std::string_view element_class = "Tarnwick.Utils.StrKeyValuePair";
    /// Full library (assembly) name written with the classes. A reader compares only its simple
    /// name, the part before the first comma, so another version of the library is still accepted.
    std::string_view library = "Tarnwick.Utils, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
};

}  // namespace eng::nrbf
