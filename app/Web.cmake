# The browser build's program: excavator.js and .wasm, the content folder
# packed into excavator.data, and the page that loads them.
target_link_options(excavator PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set_target_properties(excavator PROPERTIES SUFFIX ".js")
configure_file(${PROJECT_SOURCE_DIR}/engine/platform/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
