// Writing a generated mesh with blend shapes for the committed content, in the
// mesh file format the engine reads ("vertices", "normals", "triangles",
// "blendShapes" with "name" and "deltaVertices").
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace meshjson {

struct V {
    float x, y, z;
};

struct Shape {
    std::string name;
    std::vector<V> deltaVertices;
};

/// Triangles of a tube of `rings` rings of `sides` vertices each (ring after
/// ring), facing out; `ringsRise` when each ring lies above the one before.
inline std::vector<int> TubeTriangles(int rings, int sides, bool ringsRise) {
    std::vector<int> triangles;
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            int a = r * sides + s, b = r * sides + (s + 1) % sides;
            int c = a + sides, d = b + sides;
            if (ringsRise)
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            else
                triangles.insert(triangles.end(), {a, b, c, b, d, c});
        }
    return triangles;
}

/// The one argument a generator takes, the output file; null (after a usage line) otherwise.
inline const char* OutputPath(int argc, char** argv) {
    if (argc == 2) return argv[1];
    std::fprintf(stderr, "usage: %s OUTPUT.mesh.json\n", argv[0]);
    return nullptr;
}

inline void List(std::string& out, const char* name, const std::vector<V>& v) {
    out += "\"" + std::string(name) + "\": [";
    for (size_t i = 0; i < v.size(); ++i) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%.4f, %.4f, %.4f", i ? ", " : "", v[i].x, v[i].y, v[i].z);
        out += buf;
    }
    out += "]";
}

inline std::string Text(const std::vector<V>& vertices, const std::vector<V>& normals, const std::vector<int>& triangles,
                        const std::vector<Shape>& shapes) {
    std::string out = "{";
    List(out, "vertices", vertices);
    out += ", ";
    List(out, "normals", normals);
    out += ", \"triangles\": [";
    for (size_t i = 0; i < triangles.size(); ++i) out += (i ? ", " : "") + std::to_string(triangles[i]);
    out += "], \"blendShapes\": [";
    for (size_t k = 0; k < shapes.size(); ++k) {
        out += std::string(k ? ", " : "") + "{\"name\": \"" + shapes[k].name + "\", ";
        List(out, "deltaVertices", shapes[k].deltaVertices);
        out += "}";
    }
    out += "]}\n";
    return out;
}

/// Writes the mesh through a temporary file renamed over the old one, so a
/// failed run leaves the old mesh whole. Returns the process exit code.
inline int Write(const char* path, const std::string& text) {
    const std::string temp = std::string(path) + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        std::perror(temp.c_str());
        return 1;
    }
    bool ok = std::fputs(text.c_str(), f) >= 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::perror(path);
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}

}  // namespace meshjson
