# The page's programs made smaller after linking: binaryen's wasm-opt at
# -Oz, repeated until nothing more shrinks (--converge). Linking at -O2
# keeps the engine's code as fast as it is compiled; this pass shrinks
# the whole module, Qt's code most, and the engine's benchmark under node
# (docs/performance.md) measures what it costs the engine. The features
# are those the module is built with and every browser the page supports
# has (bulk memory, sign extension, mutable globals, non-trapping
# float-to-int): wasm-opt may use them, and no other.
find_program(CALC_WASM_OPT wasm-opt)
if(NOT CALC_WASM_OPT)
  message(FATAL_ERROR "No wasm-opt: install binaryen (scripts/packages-web.txt)")
endif()

function(calc_wasm_opt target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CALC_WASM_OPT} -Oz --converge
            --enable-bulk-memory --enable-sign-ext --enable-mutable-globals --enable-nontrapping-float-to-int
            $<TARGET_FILE_DIR:${target}>/${target}.wasm -o $<TARGET_FILE_DIR:${target}>/${target}.wasm
    COMMENT "${target}.wasm shrunk by wasm-opt -Oz"
    VERBATIM)
endfunction()
