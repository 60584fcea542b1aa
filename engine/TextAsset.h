/*
 * Holds a file's raw bytes under an object name; text() copies them unchanged into a new string on
 * each call, while bytes() refers to the stored vector.
 */
#pragma once
// A text or binary file asset.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class TextAsset final : public Object {
  VORN_ENGINE_TYPE(TextAsset, Object)

 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
