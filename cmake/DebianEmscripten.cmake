# Qt's helpers for WebAssembly programs (qt_add_executable's finalizer)
# find emscripten through the layout of Emscripten's own SDK: they read
# $EMSDK/.emscripten for EMSCRIPTEN_ROOT, then run $EMSDK/<root>/emcc to
# check its version against the one Qt was built with. Debian's emscripten
# keeps emcc and its .emscripten side by side in one folder, and that file
# names no EMSCRIPTEN_ROOT (it needs none), so the folder itself answers
# both questions when it is named as EMSDK: <root> is then empty, and
# $EMSDK/emcc is the compiler in use. That folder is the one the toolchain
# file already knows (EMSCRIPTEN_ROOT_PATH), so nothing is made or linked.
# The variable lives in this configure run alone, where Qt reads it.
if(NOT DEFINED ENV{EMSDK})
  if(NOT EXISTS "${EMSCRIPTEN_ROOT_PATH}/emcc" OR NOT EXISTS "${EMSCRIPTEN_ROOT_PATH}/.emscripten")
    message(FATAL_ERROR "No emcc and .emscripten in ${EMSCRIPTEN_ROOT_PATH}: set EMSDK to emscripten's SDK")
  endif()
  set(ENV{EMSDK} "${EMSCRIPTEN_ROOT_PATH}")
endif()

# Qt for WebAssembly is static: its platform plugin is linked into the
# program, which Qt's packages arrange by themselves unless told to skip
# it. Debian's qtbase patches that default to skip (right for its shared
# libraries, whose plugins load at run time), and the Qt made from that
# source keeps the patch: without the plugin the page would say that no Qt
# platform plugin could be initialized.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
