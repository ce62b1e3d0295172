#pragma once

#include <string>
#include <vector>

/// Whether the file at `path` is a Wavefront material library the model loader can use: a
/// regular, readable file of text that defines at least one material, each of its statements
/// complete (a colour's three numbers, a map's file name...). A library that fails this is
/// treated as missing, so a damaged one never reaches the importer, which would otherwise give
/// up on the whole model or read a folder as a file.
/// The names of the materials it defines are added to `names` when given.
bool usableMaterialLibrary(const std::string& path, std::vector<std::string>* names = nullptr);
