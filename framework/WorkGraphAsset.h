#pragma once
// Records of a node-graph asset set up in the editor; nothing reads them at run time.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace Arvelin {

struct NodeLinkData {
  std::string BaseNodeGUID;
  std::string PortName;
  std::string TargetNodeGUID;
};

struct DialogueNodeData {
  std::string NodeGUID;
  std::string DialogueText;
  engine::Vector2 Position;
};

struct ExposedProperty {
  std::string PropertyName = "New String";
  std::string PropertyValue = "New Value";
  static ExposedProperty CreateInstance() { return ExposedProperty{}; }
};

struct CommentBlockData {
  std::vector<std::string> ChildNodes;
  engine::Vector2 Position;
  std::string Title = "Comment Block";
};

struct WorkGraphAsset {
  std::vector<Arvelin::NodeLinkData> NodeLinks;
  std::vector<Arvelin::DialogueNodeData> DialogueNodeData;
  std::vector<Arvelin::ExposedProperty> ExposedProperties;
  std::vector<Arvelin::CommentBlockData> CommentBlockData;
};

}  // namespace Arvelin
