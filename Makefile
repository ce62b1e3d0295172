# The two commands a new machine needs: `make run` (builds and starts the game) and `make test`
# (builds everything else and runs every test).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: run test test-asan build build-asan deps assets bench screenshots package package-check clean
.PHONY: windows test-windows windows-package windows-package-check deps-windows windows-deps

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game alone, so a first run waits for nothing else; `make test` builds the rest. The
# content is committed, and only a checkout missing some of it builds and runs the generator.
CONTENT := $(addprefix assets/models/,scene/street_scene_small.obj raccoon/racoon_moved.obj \
	trashcan/trashcan.obj crate/crate.obj skybox/top.jpg) assets/sounds/shot.wav
MISSING_CONTENT := $(filter-out $(wildcard $(CONTENT)),$(CONTENT))

run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target kelvarn $(if $(MISSING_CONTENT),assetgen)
	$(if $(MISSING_CONTENT),$(BUILD)/assetgen assets)
	@scripts/run-game $(BUILD)

test: build
	scripts/with-display ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKELVARN_SANITIZE=ON -DKELVARN_BENCH=OFF

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: build-asan
	scripts/with-display ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

assets: build
	$(BUILD)/assetgen assets

bench: build
	cd $(BUILD) && ../scripts/with-display ./kelvarn_bench

# build/kelvarn_<version>_amd64.deb
package: build
	cd $(BUILD) && cpack

# Installs the package on this machine (as root or through sudo), plays it from the menu's
# command, removes it again and checks that nothing of it is left.
package-check: package
	bash tests/package/test_package.sh $(BUILD) .

# Windows: kelvarn.exe cross-compiled with MinGW-w64 into build-windows/, its tests run under
# Wine, and its package. The libraries are built once per version into a folder outside the tree
# (scripts/windows-deps); nothing here slows the Linux targets above.
WINDOWS_BUILD ?= build-windows
WINDOWS_LAYERS := common;render;physics;audio;input;game;app

deps-windows:
	@scripts/install-deps --windows

windows-deps: deps-windows
	@JOBS=2 scripts/windows-deps $(WINDOWS_BUILD)/windows-deps.cmake

# A build folder configured before a layer joined the list is configured again with the new one.
WINDOWS_CONFIGURED_LAYERS := $(shell sed -n 's/^KELVARN_LAYERS:STRING=//p' $(WINDOWS_BUILD)/CMakeCache.txt 2>/dev/null)
ifneq ($(WINDOWS_CONFIGURED_LAYERS),)
ifneq ($(WINDOWS_CONFIGURED_LAYERS),$(WINDOWS_LAYERS))
.PHONY: $(WINDOWS_BUILD)/CMakeCache.txt
endif
endif

$(WINDOWS_BUILD)/CMakeCache.txt: | windows-deps
	CCACHE_BASEDIR=$(CURDIR) CCACHE_NOHASHDIR=true cmake -S . -B $(WINDOWS_BUILD) \
		-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKELVARN_WINDOWS_DEPS_FILE=$(abspath $(WINDOWS_BUILD))/windows-deps.cmake \
		-DKELVARN_LAYERS="$(WINDOWS_LAYERS)" -DKELVARN_BENCH=OFF \
		-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

# build-windows/kelvarn.exe, with OpenAL32.dll and libsndfile-1.dll beside it.
windows: windows-deps $(WINDOWS_BUILD)/CMakeCache.txt
	CCACHE_BASEDIR=$(CURDIR) CCACHE_NOHASHDIR=true cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target kelvarn

# The unit and GL tests and a scenario of the Windows game, under Wine on a virtual display.
test-windows: windows
	CCACHE_BASEDIR=$(CURDIR) CCACHE_NOHASHDIR=true cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	scripts/with-display scripts/with-wine $(WINDOWS_BUILD) \
		ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) </dev/null

# build-windows/kelvarn-<version>-windows-x64.zip and .exe (the installer).
windows-package: windows
	cd $(WINDOWS_BUILD) && cpack

# Plays the zip unpacked elsewhere and the installed game under Wine, then uninstalls it; in a
# Wine prefix of its own, apart from the tests'.
windows-package-check: windows-package
	WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine-package scripts/with-display \
		scripts/with-wine $(WINDOWS_BUILD) bash tests/package/test_windows_package.sh $(WINDOWS_BUILD) .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD)
