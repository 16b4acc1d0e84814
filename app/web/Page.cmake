# cmake -DTEMPLATE=<index.html.in> -DOUT=<index.html> -DWASM=<tilewick.wasm> -DSCRIPTS=<dir>
#       -DTILEWICK_THEME_COLOR=<#rrggbb> -DTILEWICK_PALETTE_<entry>=<#rrggbb>... -P Page.cmake
# Writes the page once the game's code is linked: its size in bytes and SHA-256, which the loader
# checks the download against, and the page's own scripts (loader.js, store.js, turn.js from SCRIPTS)
# inline, so that the first screen needs nothing but the page. The colours come in as they are.
file(SIZE ${WASM} TILEWICK_WASM_BYTES)
file(SHA256 ${WASM} TILEWICK_WASM_SHA256)
file(READ ${SCRIPTS}/loader.js TILEWICK_LOADER_SCRIPT)
file(READ ${SCRIPTS}/store.js TILEWICK_STORE_SCRIPT)
file(READ ${SCRIPTS}/turn.js TILEWICK_TURN_SCRIPT)
configure_file(${TEMPLATE} ${OUT} @ONLY)
