#ifdef __EMSCRIPTEN__
// In the browser the data folder is an IndexedDB-backed mount (made before
// the program starts, see engine/platform/web/pre.js): every finished write is copied into
// the page's lasting storage, so progress survives closing the tab.
#include <emscripten.h>

#include "engine/storage/AtomicWriter.h"

namespace eng {
namespace {

const bool kRegistered = [] {
    AtomicWriter::SetAfterWrite([](const std::string&) {
        // Only the page has lasting storage; programs without the page script (tests under node) skip it.
        EM_ASM(if (Module.excavatorSyncSaves) Module.excavatorSyncSaves(););
    });
    return true;
}();

}  // namespace
}  // namespace eng
#endif
