#pragma once

namespace eng {

/// Whether this build can run work on other threads. The browser build runs
/// on the page's one thread (threads there need cross-origin isolation),
/// so work that would go to a thread is done in place.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace eng
