/*
 * Declares the contract the table manager works against and a base class with do-nothing defaults.
 * A concrete table overrides the calls it supports; those it leaves alone do nothing, and Parse
 * answers false. The base also holds the file name, the loaded flag and the last error text, and
 * none of its own methods ties these together: the loading code has to set them.
 */
#pragma once
// The table bases: what every table offers to the table manager.
#include <memory>
#include <string>

#include "engine/StepRoutine.h"
#include "engine/TextAsset.h"
#include "tables/StreamIo.h"

namespace Arvelin {

using StepRoutinePtr = std::shared_ptr<engine::IStepRoutine>;

class cTable {
 public:
  virtual ~cTable();
  virtual StepRoutinePtr LoadAsync() = 0;
  virtual bool Parse(const engine::TextAsset* tableTextAsset_) = 0;
  virtual void Clear() = 0;
  virtual void New() = 0;
  virtual void Serialize_TEST(runtime::BinaryWriter& binaryWriter_) = 0;
  virtual void Deserialize_TEST(runtime::BinaryReader& binaryReader_) = 0;
};

class cBaseTable : public cTable {
 public:
  // One for the whole process; no loading step reads it.
  static bool useEncryptTable;

  explicit cBaseTable(std::string fileName_, bool isMultipleFile_ = false)
      : fileName_(std::move(fileName_)), isMultipleFile_(isMultipleFile_) {}

  // A routine that ends on its first step.
  StepRoutinePtr LoadAsync() override;
  bool Parse(const engine::TextAsset*) override { return false; }
  void Clear() override {}
  void New() override {}
  void Serialize_TEST(runtime::BinaryWriter&) override {}
  void Deserialize_TEST(runtime::BinaryReader&) override {}
  // Not part of cTable, so a caller needs a cBaseTable to reach this pair.
  virtual void Serialize(runtime::BinaryWriter&) {}
  virtual void Deserializes(runtime::BinaryReader&) {}

  const std::string& FileName() const { return fileName_; }
  void FileName(std::string value) { fileName_ = std::move(value); }
  bool IsLoaded() const { return isLoaded_; }
  void IsLoaded(bool value) { isLoaded_ = value; }
  const std::string& ExceptionMessage() const { return exceptionMessage_; }
  bool IsMultipleFile() const { return isMultipleFile_; }

 protected:
  // Protected while the getter is public: outside code can read the message but not set it.
  void ExceptionMessage(std::string value) { exceptionMessage_ = std::move(value); }

 private:
  std::string fileName_;
  bool isLoaded_ = false;
  std::string exceptionMessage_;
  bool isMultipleFile_ = false;
};

}  // namespace Arvelin
