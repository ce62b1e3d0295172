# The two commands a new machine needs: `make run` (builds and starts the game) and `make test`
# (builds everything else and runs every test).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: run test test-asan build build-asan deps assets bench screenshots package package-check clean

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
