/*
 * Gives the data records a common polymorphic base, so that they can be deleted through a cData
 * pointer and filled through the virtual Setup, which does nothing until a subclass gives it a
 * body.
 */
#pragma once
// Roots of the client's plain model and data records.
#include "engine/Any.h"

namespace Arvelin {

class cData {
 public:
  virtual ~cData() = default;
};

class cBaseData : public cData {
 public:
  virtual void Setup(const engine::AnyArgs& /*args_*/) {}
};

class cBaseAccountData : public cBaseData {
 public:
  void Setup(const engine::AnyArgs&) override {}
};
class cBaseCharacterData : public cBaseData {
 public:
  void Setup(const engine::AnyArgs&) override {}
};
class cBaseSkillData : public cBaseData {
 public:
  void Setup(const engine::AnyArgs&) override {}
};
class cTableData : public cBaseData {
 public:
  void Setup(const engine::AnyArgs&) override {}
};
class cBaseItemData : public cBaseData {};

}  // namespace Arvelin
