# The web game from its object files up, run by scripts/web-build: one em++ object per source,
# kept between runs and built again only when the source or a header it includes has changed,
# then the link into game.js and game.wasm, and game.data: the content, packed by the host's
# packitup-pack-content into the one file the page fetches and hands to the game.
#
# Set by the caller: SOURCES (every .cpp of the phone build; the other front ends' main() is
# compiled too, so that nothing in them stops the phone build, but not linked), OUT (the folder
# the page is served from), OBJ (the objects' folder), FONT_CPP (the baked font atlas, made by the
# host's fontbake: the ASCII one baked for the phone; the link only), PACK_CONTENT (the host's
# packitup-pack-content; game.data only).

CXX := em++
# The frame's own code is built for speed and the rest (loading and checking content, start-up,
# the trace, the page's glue) for size: the frame then runs near native speed under a download
# that is mostly the cold code. HOT lists the frame's sources; the others get SIZE_OPT, whose
# link-time optimisation across the cold code alone saves some 5 KB gzip and leaves the frame be.
HOT := $(addprefix src/,platform/engine/Engine.cpp platform/engine/Input.cpp platform/objects/Scene.cpp \
         platform/objects/GameObject.cpp platform/world/%.cpp platform/motion/%.cpp platform/ui/Ui.cpp \
         platform/ui/UiLayout.cpp platform/render/%.cpp platform/gles/%.cpp box/%.cpp tray/%.cpp)
# The frame's speed is in its inlining. Unrolled and vectorised loops add code and no speed to
# it, and a lower inlining threshold than -O2's (225) keeps the small calls that matter: at 50,
# 11 KB gzip less, for a headless frame some 3 microseconds longer under node. (Lower, and at 75
# or 35, the frame is slower and the code no smaller.)
SPEED_OPT ?= -O2 -fno-unroll-loops -fno-vectorize -fno-slp-vectorize -mllvm -inline-threshold=50
SIZE_OPT ?= -Oz -flto
# The optimiser runs its passes again while the code still shrinks: 0.5 KB gzip.
LINK_OPT ?= -Oz -flto -sBINARYEN_EXTRA_PASSES=--converge
# The renderer is built for OpenGL ES 3.0, which is WebGL 2. Nothing of ours throws, so no unwinding
# code, and nothing asks a type its name or casts by it, so no run-time type information. The
# content comes cooked: the fields neither load from JSON nor cook, and no check is linked. The
# asserts are off, as in the desktop's release build.
# Copies and fills are WebAssembly's own bulk-memory instructions: the libc that a size-optimised
# link brings copies a byte at a time.
WASM_FEATURES := -mbulk-memory
CXXFLAGS := -std=c++20 $(WASM_FEATURES) -fno-exceptions -fno-rtti -Wall -Wextra -Wpedantic -Werror -Wno-deprecated-experimental-coroutine -DPACKITUP_GLES \
            -DPACKITUP_COOKED_CONTENT_ONLY -DNDEBUG \
            -Isrc -isystem $(OBJ)/include -MMD -MP
# The game's side of the page, ahead of the glue: the page's messages, and the worker's.
PAGE_JS := src/platform/web/game-page.js
# WebGL 2 only, in the page or in its worker, no exceptions of ours. The game makes its context on
# the canvas it is given and hears the input from the page's own listeners, without Emscripten's
# GLFW layer, and has no file system: the page hands it its content and its replay in memory.
LDFLAGS := $(LINK_OPT) $(WASM_FEATURES) -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web,worker \
           -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sMALLOC=emmalloc -sTEXTDECODER=2 -sSUPPORT_LONGJMP=0 -sFILESYSTEM=0 \
           -sEXPORTED_FUNCTIONS=_main,_packitup_state,_packitup_replay,_packitup_locate,_packitup_check,_packitup_touch,_packitup_mouse,_packitup_key \
           -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,addRunDependency,removeRunDependency \
           --pre-js $(PAGE_JS)
# The renderer asks GL for no errors, no extensions and no version strings: the glue keeps no
# error state on every call and turns on no extension by itself.
LDFLAGS += -sGL_TRACK_ERRORS=0 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 \
           -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0

# The Closure Compiler shortens the JS glue (Emscripten's and our EM_JS) to some three fifths
# gzipped; scripts/closure/install puts it in place.
LDFLAGS += --closure 1
export EM_CLOSURE_COMPILER := $(abspath scripts/closure/closure-compiler)

OBJECTS := $(patsubst %.cpp,$(OBJ)/%.o,$(SOURCES))
# The page sounds through its own small Web Audio backend (src/platform/web/WebAudio), a seventh
# of what Emscripten's OpenAL adds to the download: the OpenAL backend is compiled, not linked.
LINKED := $(filter-out $(OBJ)/src/app/DesktopMain.o $(OBJ)/src/app/HeadlessMain.o $(OBJ)/src/platform/openal/%,$(OBJECTS)) \
          $(OBJ)/FontAtlasData.o
ASSETS := $(shell find assets -type f)

objects: $(OBJECTS)

# The optimiser leaves the data (the font atlas, mostly) in a thousand segments split around its
# zeros; joined again, it downloads some 5 KB smaller.
$(OUT)/game.js: $(OBJECTS) $(OBJ)/FontAtlasData.o $(PAGE_JS) scripts/web.mk scripts/wasm-join-data.mjs
	$(CXX) $(LINKED) $(LDFLAGS) -o $@
	node scripts/wasm-join-data.mjs $(OUT)/game.wasm

$(OUT)/game.data: $(ASSETS) $(PACK_CONTENT)
	$(PACK_CONTENT) assets $@

# A failed compile leaves no object behind that a later run would take for done.
.DELETE_ON_ERROR:

# The flags live in this file, so changing it compiles everything again.
$(OBJ)/%.o: %.cpp scripts/web.mk
	@mkdir -p $(dir $@)
	@$(CXX) $(CXXFLAGS) $(if $(filter $(HOT),$<),$(SPEED_OPT),$(SIZE_OPT)) -c $< -o $@ || { echo "em++ failed on $<" >&2; exit 1; }

$(OBJ)/FontAtlasData.o: $(FONT_CPP) scripts/web.mk
	@$(CXX) $(CXXFLAGS) $(SIZE_OPT) -c $< -o $@

-include $(OBJECTS:.o=.d)
