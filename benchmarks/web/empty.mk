# The empty page, compiled and linked with the web game's own flags (scripts/web.mk's), less the
# functions the game exports to its page and its side of the page; built for size, as the game's
# code outside its frame is.
# Run from the repository: make -f benchmarks/web/empty.mk OUT=DIR
include scripts/web.mk

EMPTY_LDFLAGS := $(filter-out -sEXPORTED_FUNCTIONS=% -sEXPORTED_RUNTIME_METHODS=% --pre-js $(PAGE_JS),$(LDFLAGS))

$(OUT)/empty.js: benchmarks/web/EmptyPage.cpp scripts/web.mk benchmarks/web/empty.mk
	@mkdir -p $(OUT)
	$(CXX) $(filter-out -MMD -MP,$(CXXFLAGS)) $(SIZE_OPT) $< $(EMPTY_LDFLAGS) -o $@
