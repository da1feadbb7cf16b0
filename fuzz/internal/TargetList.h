#pragma once
// The entry of each fuzz target (FuzzTargets.cpp puts them in its table). Each returns the first
// property that does not hold for the bytes, empty when all hold.
#include <cstddef>
#include <cstdint>
#include <string>

namespace atelier::fuzz {

std::string ReadJsonRecord(const std::uint8_t* data, size_t size);      // JsonTargets.cpp
std::string ReadStoredRecords(const std::uint8_t* data, size_t size);   // JsonTargets.cpp
std::string ReadBase64(const std::uint8_t* data, size_t size);          // JsonTargets.cpp
std::string ReadPng(const std::uint8_t* data, size_t size);             // ImageTargets.cpp
std::string ReadJpeg(const std::uint8_t* data, size_t size);            // ImageTargets.cpp
std::string ReadGltf(const std::uint8_t* data, size_t size);            // ImageTargets.cpp
std::string ReadInputScript(const std::uint8_t* data, size_t size);     // FileTargets.cpp
std::string ReadRemoteValues(const std::uint8_t* data, size_t size);    // FileTargets.cpp
std::string ReadSceneFiles(const std::uint8_t* data, size_t size);      // SceneTarget.cpp

}  // namespace atelier::fuzz
