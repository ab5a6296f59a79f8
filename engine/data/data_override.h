#pragma once
/// Overrides: one value of one data file replaced for a run, without copying the content folder.
/// Written `FILE:JSON.PATH=VALUE`, e.g. `farm/upgrades/queue_cost.json:fields.staticAttributeValues[1]=20`:
///
///   FILE   a data file, relative to the content folder
///   PATH   members and elements from the file's root: `fields.speed`, `values[2]`, `["odd.key"]`,
///          and `[id=Pen]` for the one element of an array whose member `id` is "Pen"; a leading
///          `$.` is allowed, so the paths of the loader's messages can be pasted
///   VALUE  JSON (`20`, `2.5`, `true`, `[1, 2]`, `"text"`); anything that is not JSON is a string
///
/// The path must name a value the file has, and the new value must be of the same JSON kind (any
/// number for a number; an object or null for a reference). The overrides are applied to the JSON
/// before it is loaded, so every check of the loader still runs on the result.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/data_error.h"

namespace eng {

struct DataOverride {
    std::string file;   ///< relative to the content folder
    std::string path;   ///< as written, without the file
    std::string value;  ///< the new value as JSON text
    std::string text;   ///< the whole override as written
};

/// An override that cannot be parsed or applied. `file()` and `path()` say where it stopped.
class OverrideError : public DataError {
  public:
    OverrideError(std::string override_text, std::string file, std::string path, std::string problem)
        : DataError(std::move(file), std::move(path), std::move(problem)), text_(std::move(override_text)) {}
    /// The override as written.
    const std::string& override_text() const { return text_; }
    /// "--set TEXT: FILE: PATH: PROBLEM" on one line.
    std::string message() const;

  private:
    std::string text_;
};

/// Parses `FILE:PATH=VALUE`. Throws OverrideError when a part is missing or the path is malformed.
DataOverride parse_override(std::string_view text);

/// Applies `overrides`, in order, to `files` (path, JSON text) as read from `folder`. Throws
/// OverrideError for a file that is not among them, a path the file does not have, or a value of
/// another kind than the one it replaces; DataError for an overridden file that is not JSON.
void apply_overrides(std::vector<std::pair<std::string, std::string>>& files, const std::string& folder,
                     const std::vector<DataOverride>& overrides);

/// `error` from loading files that `overrides` changed, with the overrides of its file named.
DataError note_overrides(const DataError& error, const std::string& folder,
                         const std::vector<DataOverride>& overrides);

}  // namespace eng
