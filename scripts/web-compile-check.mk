# The phone-build compile check's own build, run by scripts/web-compile-check with SOURCES: each
# source becomes build/web-check/obj/<path>.o through em++, and the headers it includes go to a
# .d file beside it, so that a run on an unchanged tree compiles nothing.
OUT := build/web-check
FLAGS := -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -Wno-deprecated-experimental-coroutine \
         -Isrc -isystem $(OUT)/include
OBJECTS := $(patsubst %.cpp,$(OUT)/obj/%.o,$(SOURCES))

all: $(OBJECTS)

# A failed compile leaves no object behind that a later run would take for done.
.DELETE_ON_ERROR:

# The renderer is compiled against OpenGL ES 3.0, as the phone build uses it.
$(OUT)/obj/src/platform/gles/%.o: EXTRA := -DPACKITUP_GLES

# The flags live in this file, so changing it compiles everything again.
$(OUT)/obj/%.o: %.cpp scripts/web-compile-check.mk
	@mkdir -p $(@D)
	@em++ $(FLAGS) $(EXTRA) -MMD -MP -c $< -o $@ || { echo "em++ failed on $<" >&2; exit 1; }
	@echo $< >> $(OUT)/compiled-now

-include $(OBJECTS:.o=.d)
