/*
 * Defines the GL function pointers from two name lists and fills them by name; they start null, so
 * Load must run before the first GL call.
 */
#include "engine/render/GlFunctions.h"

namespace eng::gl {

#define ENG_GL_DEFINE(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
ENG_GL_OPTIONAL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

namespace {
bool g_loaded = false;
}

bool Load(Loader loader, std::string& missing) {
    missing.clear();
    if (!loader) {
        missing = "no loader";
        return false;
    }
// X(CLEAR, Clear) asks for "glClear"; a null result adds that name to the list, and loading
// carries on.
#define ENG_GL_LOAD(UPPER, Name)                                                   \
    Name = reinterpret_cast<PFNGL##UPPER##PROC>(loader("gl" #Name));                \
    if (!Name) missing += (missing.empty() ? "" : ", ") + std::string("gl" #Name);
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
#define ENG_GL_LOAD_OPTIONAL(UPPER, Name) Name = reinterpret_cast<PFNGL##UPPER##PROC>(loader("gl" #Name));
    ENG_GL_OPTIONAL_FUNCTIONS(ENG_GL_LOAD_OPTIONAL)
#undef ENG_GL_LOAD_OPTIONAL
    g_loaded = missing.empty();
    // Absent optional functions do not count as failure.
    return g_loaded;
}

bool Loaded() { return g_loaded; }

}  // namespace eng::gl
