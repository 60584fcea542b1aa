#pragma once
// Scenes made from scene documents in the asset catalogue: a catalogue key
// becomes a builder for SceneManager::RegisterScene. The document is read
// from the catalogue at each load; a key the catalogue lacks, or a refused
// document, logs why and leaves the scene empty.
#include <optional>
#include <string>
#include <string_view>

#include "engine/SceneManager.h"
#include "engine/content/SceneDocument.h"

namespace engine {

class SceneContent {
 public:
  static SceneManager::Builder BuilderFor(std::string key);
  // Registers the scene `sceneName` built from the document under `key`.
  static void Register(std::string sceneName, std::string key);
  // The document under `key`, or nullopt with `error` saying why (tools,
  // checks at start-up).
  static std::optional<SceneDocument> Read(std::string_view key, std::string& error);
  // A document under "Templates/" is the template named by the rest of its
  // key ("Templates/PC_CommonBase_00" makes "PC_CommonBase_00"), read at
  // each copy: its one root object becomes the copy's root; a refused
  // document is logged and leaves the copy empty. False for a key that
  // names no template (another folder, a deeper one).
  static bool RegisterTemplate(const std::string& fileKey);
};

}  // namespace engine
