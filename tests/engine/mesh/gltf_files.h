/*
 * Builds a glTF document and its binary data side by side in memory, then turns them into text or
 * bytes. Accessors are added first, and their returned indices are put into the meshes. The
 * "buffers" entry is filled only by gltf_text() and glb_bytes(), on a copy, since the data's
 * length is final only then; one GltfFile can thus be written in both forms. write_file() puts
 * either result on disk.
 */
#pragma once
// Small glTF files written by the tests: a document and its binary buffer, saved as .gltf (the
// buffer embedded as a data URI) or .glb.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace wk_test {

// Each accessor gets a buffer view of its own, and all of them point into the single buffer 0,
// which is bin.
struct GltfFile {
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}},
                          {"buffers", nlohmann::json::array()},
                          {"bufferViews", nlohmann::json::array()},
                          {"accessors", nlohmann::json::array()}};
    std::vector<std::uint8_t> bin;

    /// Appends raw bytes as a buffer view and an accessor over them; returns the accessor index.
    int accessor(const void* data, std::size_t bytes, std::size_t count, int component_type,
                 const char* type) {
        // glTF wants data aligned to its component size, and four bytes suit both floats and
        // 16-bit indices. Three indices take 6 bytes, so the next block starts at 8. The padding
        // must come before the offset is taken.
        while (bin.size() % 4)
            bin.push_back(0);
        const std::size_t offset = bin.size();
        bin.resize(offset + bytes);
        std::memcpy(bin.data() + offset, data, bytes);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        // The view was appended just above, so it is the last one in the list.
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", component_type},
                                    {"count", count},
                                    {"type", type}});
        return int(doc["accessors"].size() - 1);
    }
    int vec3s(const std::vector<glm::vec3>& v) {
        // A vec3 is three packed 4-byte floats, hence 12 bytes; 5126 is glTF's code for float.
        return accessor(v.data(), v.size() * 12, v.size(), 5126, "VEC3");
    }
    int indices(const std::vector<std::uint16_t>& v) {
        // 5123 is the code for unsigned 16-bit, which limits these meshes to vertex numbers that
        // fit in it.
        return accessor(v.data(), v.size() * 2, v.size(), 5123, "SCALAR");
    }
};

// Turns each three bytes into four digits of 6 bits. A short last group is filled with zero bits
// and marked with '=': the single byte 0x4D becomes "TQ==".
inline std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

/// The document as .gltf text, its buffer embedded.
inline std::string gltf_text(const GltfFile& f) {
    nlohmann::json doc = f.doc;
    doc["buffers"] = {
        {{"byteLength", f.bin.size()}, {"uri", "data:application/octet-stream;base64," + base64(f.bin)}}};
    return doc.dump();
}

/// The document as .glb bytes.
inline std::vector<std::uint8_t> glb_bytes(const GltfFile& f) {
    nlohmann::json doc = f.doc;
    std::vector<std::uint8_t> bin = f.bin;
    // Chunks in a .glb must end on a 4-byte boundary. The padding goes in before byteLength is
    // set, so that the two lengths agree.
    while (bin.size() % 4)
        bin.push_back(0);
    doc["buffers"] = {{{"byteLength", bin.size()}}};
    std::string json = doc.dump();
    // The text is padded with spaces, which a JSON parser skips; zero bytes would not be valid
    // there.
    while (json.size() % 4)
        json += ' ';
    std::vector<std::uint8_t> out;
    // Writes the lowest byte first whatever the machine's byte order, so 0x46546C67 comes out as
    // the letters g, l, T, F.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    u32(0x46546C67);  // "glTF"
    u32(2);
    // The total counts the 12-byte file header and an 8-byte header in front of each of the two
    // chunks.
    u32(std::uint32_t(12 + 8 + json.size() + 8 + bin.size()));
    u32(std::uint32_t(json.size()));
    u32(0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    u32(std::uint32_t(bin.size()));
    u32(0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

inline std::string write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line-end bytes unchanged. The temporary stream closes at the end of this
    // statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}
inline std::string write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Building the string from a range keeps zero bytes, where a C string would stop at the first.
    return write_file(path, std::string(bytes.begin(), bytes.end()));
}

/// A tetrahedron with corners at the origin and on the three axes (volume 1/6), faces wound
/// counter-clockwise seen from outside. Two materials, "Red" (the three faces on the axis planes
/// but one) and "Blue", as two primitives; per-face normals when `normals`.
inline GltfFile tetrahedron(bool normals = true) {
    const glm::vec3 p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> face_normals;
    for (const auto& f : faces) {
        // The normal follows the winding: for the face 0, 2, 1 it is y cross x, which is -z and
        // points out of the solid.
        const glm::vec3 n = glm::normalize(glm::cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]));
        // Corners are repeated for each face, 12 vertices in all, because a shared corner could
        // hold only one normal.
        for (int c : f) {
            positions.push_back(p[c]);
            face_normals.push_back(n);
        }
    }
    GltfFile file;
    const int position = file.vec3s(positions);
    const int normal = normals ? file.vec3s(face_normals) : -1;
    // Nine indices cover the three faces that meet at the origin, and the last three cover the
    // slanted one. Both primitives share the same vertex accessors, so the second starts at 9.
    const int first = file.indices({0, 1, 2, 3, 4, 5, 6, 7, 8});
    const int second = file.indices({9, 10, 11});
    nlohmann::json attributes = {{"POSITION", position}};
    // Without normals the key is left out altogether, so the -1 never reaches the document.
    if (normals) attributes["NORMAL"] = normal;
    file.doc["meshes"] = {{{"name", "Tetra"},
                           {"primitives",
                            {{{"attributes", attributes}, {"indices", first}, {"material", 0}},
                             {{"attributes", attributes}, {"indices", second}, {"material", 1}}}}}};
    file.doc["materials"] = {
        {{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.8, 0.1, 0.1, 1.0}}}}},
        {{"name", "Blue"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.1, 0.2, 0.9, 1.0}}}}}};
    file.doc["nodes"] = {{{"mesh", 0}}};
    file.doc["scenes"] = {{{"nodes", {0}}}};
    file.doc["scene"] = 0;
    return file;
}

}  // namespace wk_test
