/*
 * Connects scene documents in the asset catalogue to the scene manager and to the template list.
 * Both paths register a callback that keeps only the key and calls Read when it runs, so a missing
 * or refused document shows up then, as a logged error, and not at registration.
 */
#include "engine/content/SceneContent.h"

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "runtime/Utf8.h"

namespace engine {

std::optional<SceneDocument> SceneContent::Read(std::string_view key, std::string& error) {
  if (!AssetCatalogue::ContainsKey(key)) {
    error = "no catalogue entry " + runtime::QuotedText(key);
    return std::nullopt;
  }
  // The cast gives null both for a null asset and for one of another type, so one test covers
  // both.
  const auto* text = dynamic_cast<const TextAsset*>(AssetCatalogue::LoadAsset(key));
  if (!text) {
    error = "catalogue entry " + runtime::QuotedText(key) + " is no document";
    return std::nullopt;
  }
  const auto& bytes = text->bytes();
  return SceneDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool SceneContent::RegisterTemplate(const std::string& fileKey) {
  constexpr std::string_view kPrefix = "Templates/";
  // At least one character must follow the prefix: "Templates/" alone is refused, "Templates/A"
  // passes and registers "A".
  if (fileKey.size() <= kPrefix.size() || fileKey.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  std::string name = fileKey.substr(kPrefix.size());
  if (name.find('/') != std::string::npos) return false;
  AssetCatalogue::RegisterTemplate(std::move(name), [fileKey](GameObject& root) {
    std::string error;
    const auto doc = Read(fileKey, error);
    // An empty doc means Read has filled error; otherwise BuildInto found a root count other than
    // one.
    if (!doc || !doc->BuildInto(root)) {
      // As a refused scene document: logged, the copy left empty.
      Log::Error("template " + fileKey + ": " + (doc ? std::string("not one root object") : error));
    }
  });
  return true;
}

SceneManager::Builder SceneContent::BuilderFor(std::string key) {
  return [key = std::move(key)](Scene scene) {
    std::string error;
    std::optional<SceneDocument> doc = Read(key, error);
    if (!doc) {
      Log::Error("Scene " + runtime::QuotedText(scene.name()) + " refused (" + key + "): " + error);
      return;
    }
    doc->Instantiate();
  };
}

void SceneContent::Register(std::string sceneName, std::string key) {
  SceneManager::RegisterScene(std::move(sceneName), BuilderFor(std::move(key)));
}

}  // namespace engine
