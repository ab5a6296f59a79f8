#pragma once
/// The one error a data file can produce: it names the file, the JSON path and the problem.
#include <stdexcept>
#include <string>

namespace eng {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string path, std::string problem)
        : std::runtime_error(file + ": " + path + ": " + problem),
          file_(std::move(file)),
          path_(std::move(path)),
          problem_(std::move(problem)) {}
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, path_, problem_;
};

}  // namespace eng
