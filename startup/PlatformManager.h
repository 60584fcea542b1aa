#pragma once
// The application store: its page when the client must be updated, and the
// review prompt at one chosen moment of play.
#include <memory>

#include "engine/Routine.h"
#include "engine/platform/CloudServices.h"
#include "framework/ManagerShells.h"

namespace VORN {

class PlatformManager final : public Arvelin::BasePlatformManager {
  VORN_ENGINE_TYPE(PlatformManager, Arvelin::BasePlatformManager)

 public:
  engine::Routine Initialize() override { return {}; }
  void Terminate() override {}

  // How long (unscaled seconds) each answer of the store is waited for; past
  // it the routine ends as after the store's error.
  static constexpr double STORE_TIME_OUT = 30.0;

  static void AppUpdate();
  // Starts the review routine on the manager; nothing without one.
  static void RequestReview();
  engine::Routine ProcessReview();
  // The store's immediate update when it offers one (no flow starts it).
  engine::Routine ProcessInAppUpdate();
};

class FirebaseManager final : public Arvelin::BaseFirebaseManager {
  VORN_ENGINE_TYPE(FirebaseManager, Arvelin::BaseFirebaseManager)

 public:
  // How long (unscaled seconds) start-up waits for the dependency check;
  // past it start-up goes on as after a failed check.
  static constexpr double CHECK_TIME_OUT = 30.0;

  engine::Routine Initialize() override;
  void Terminate() override {}
  const std::shared_ptr<engine::CloudApp>& firebaseApp() const { return _firebaseApp; }
  const std::shared_ptr<engine::CloudAuth>& firebaseAuth() const { return _firebaseAuth; }

 private:
  std::shared_ptr<engine::CloudApp> _firebaseApp;
  std::shared_ptr<engine::CloudAuth> _firebaseAuth;
};

}  // namespace VORN
